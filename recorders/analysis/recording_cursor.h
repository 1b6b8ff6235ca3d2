#pragma once
// The cursor and the marked range over a recording, as the recorder pages move them with the
// mouse and the keys: the logic only, so that the pages merely pass their events on.
#include "curve_fit.h"
#include "measurement_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace recorders {

struct XRange {
    double from;
    double to;
};

class RecordingCursor {
public:
    // The samples so far; the cursor stays on its row, or the last one when fewer remain.
    void SetTable(MeasurementTable table);
    const MeasurementTable& Table() const { return table_; }

    // The mouse at (x, y) in data units: the nearest sample in time, or for XY the nearest
    // point on the screen (spans: the diagram's axes). With extend the range reaches there
    // from where it began.
    void PointAt(double x, double y, double xSpan, double ySpan, bool extend);
    // A mouse press starts a range at the cursor; a release where it began marks none.
    void BeginRange();
    void EndRange();
    // Arrow keys: rows forward (negative: back); with extend (Shift) the range grows from
    // where the cursor stood.
    void Step(int rows, bool extend);
    void ClearRange();
    // A new recording: no cursor, no range.
    void Clear();

    bool HasCursor() const { return row_.has_value() && *row_ < table_.Size(); }
    std::size_t Row() const { return row_.value_or(0); }
    std::optional<XRange> Range() const;

    // "t = 3,20 s   A = 2,53 V   B = 1,10 V"; empty without a cursor.
    std::string Readout() const;
    // Δt and each channel's figures over the range; empty without one.
    std::vector<std::string> RangeLines() const;
    // The rows of the range, or the whole recording when none is marked.
    MeasurementTable FitRows() const;

private:
    void MoveTo(std::size_t row, bool extend);

    MeasurementTable table_;
    std::optional<std::size_t> row_;
    std::optional<std::size_t> anchor_; // where the range began
    std::optional<std::size_t> end_;    // where it ends
};

// The fit of one column over rows, with its text: the formula, then the parameter lines.
struct FitReport {
    FitResult fit;
    std::vector<std::string> lines;
};
FitReport FitColumn(const MeasurementTable& rows, std::size_t column, FitKind kind);

} // namespace recorders
