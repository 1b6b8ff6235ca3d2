#pragma once
// The recorders' drawing on a TDiagramm: lines in copy mode, the cursor marker in XOR mode.
#include "plot.h"

class TDiagramm;

namespace recorders {

class DiagramPlot : public Plot {
public:
    explicit DiagramPlot(TDiagramm* diagram) : diagram_(diagram) {}

    void SetLineColour(LineColour colour) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void XorMarker(double x, double y) override;
    void Invalidate() override;

private:
    TDiagramm* diagram_;
};

} // namespace recorders
