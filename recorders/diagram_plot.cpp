/*
 * Carries out a recorder's drawing calls on the diagram control and selects the pen mode before
 * each line or marker.
 */
#include "diagram_plot.h"

#include "controls/diagramm.h"

#include <QPalette>

namespace recorders {

void DiagramPlot::SetLineColour(LineColour colour) {
    diagram_->SetColorLine(colour == LineColour::Highlight
                               ? diagram_->palette().color(QPalette::Highlight)
                               : QColor(255, 0, 0));
}

void DiagramPlot::DrawLine(double x1, double y1, double x2, double y2) {
    diagram_->SetPenMode(TDiagramm::pmCopy);
    diagram_->DrawLine(x1, y1, x2, y2);
}

// Copy mode is restored at once, so that later drawing on the diagram does not invert the pixels
// beneath it.
void DiagramPlot::XorMarker(double x, double y) {
    diagram_->SetPenMode(TDiagramm::pmXor);
    diagram_->DrawMarker(x, y);
    diagram_->SetPenMode(TDiagramm::pmCopy);
}

void DiagramPlot::Invalidate() {
    diagram_->Invalidate();
}

} // namespace recorders
