#pragma once
// What a recorder draws on its diagram, in data units. The page widget maps it onto the
// diagram control; the recorder logic never sees a widget.

namespace recorders {

enum class LineColour {
    Highlight, // the system highlight colour: the time recorder's B curve
    Red,       // the combined channel
};

class Plot {
public:
    virtual ~Plot() = default;
    // Sets the colour of the following lines and keeps it, like the diagram's ColorLine.
    virtual void SetLineColour(LineColour colour) = 0;
    // A data line in copy mode.
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // The cursor marker in XOR mode: drawing it twice at one place restores the pixels.
    virtual void XorMarker(double x, double y) = 0;
    // Queues a repaint; the repaint ends with the recorder's Painted.
    virtual void Invalidate() = 0;
};

} // namespace recorders
