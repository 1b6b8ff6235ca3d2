/*
 * Keeps a cursor and a marked range as row numbers into its own copy of the samples, and derives
 * readouts, range figures and the rows to fit from them. Mouse and key movements both end in
 * MoveTo, which decides whether the range grows or is dropped. Results leave as x values, rows or
 * text, and a range counts only when its two ends are different rows.
 */
#include "recording_cursor.h"

#include "range_statistics.h"

#include <algorithm>

namespace recorders {

void RecordingCursor::SetTable(MeasurementTable table) {
    table_ = std::move(table);
    const std::size_t n = table_.Size();
    const auto clamp = [n](std::optional<std::size_t>& row) {
        if (!row) return;
        if (n == 0) {
            row.reset();
        } else {
            row = std::min(*row, n - 1);
        }
    };
    // All three marks are row numbers, so each must be brought back inside a shorter table. If
    // both range ends land on the same last row, Range() reports none.
    clamp(row_);
    clamp(anchor_);
    clamp(end_);
}

void RecordingCursor::PointAt(double x, double y, double xSpan, double ySpan, bool extend) {
    if (table_.Size() == 0) return;
    const std::size_t row =
        table_.xName == "t" ? NearestRow(table_, x) : NearestPoint(table_, x, y, xSpan, ySpan);
    MoveTo(row, extend);
}

void RecordingCursor::BeginRange() {
    // Takes the row the cursor is on now, so PointAt has to come first.
    anchor_ = row_;
    end_ = row_;
}

void RecordingCursor::EndRange() {
    if (anchor_ && end_ && *anchor_ == *end_) ClearRange();
}

void RecordingCursor::Step(int rows, bool extend) {
    const std::size_t n = table_.Size();
    if (n == 0) return;
    std::ptrdiff_t from = 0;
    if (row_) {
        from = static_cast<std::ptrdiff_t>(*row_);
    } else {
        // From nowhere the first step lands on the first or the last sample.
        from = rows < 0 ? static_cast<std::ptrdiff_t>(n) : -1;
    }
    // With 10 rows and no cursor, a step of 1 gives -1 + 1 = row 0 and a step of -1 gives 10 - 1 =
    // row 9.
    const auto target = from + rows;
    const auto row = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(target, 0, static_cast<std::ptrdiff_t>(n) - 1));
    // Has to precede MoveTo, which overwrites the row the range should start from.
    if (extend && !anchor_ && row_) anchor_ = row_;
    MoveTo(row, extend);
}

void RecordingCursor::MoveTo(std::size_t row, bool extend) {
    row_ = row;
    if (extend && anchor_) {
        end_ = row;
    } else if (!extend) {
        ClearRange();
    }
}

void RecordingCursor::ClearRange() {
    anchor_.reset();
    end_.reset();
}

void RecordingCursor::Clear() {
    row_.reset();
    ClearRange();
}

std::optional<XRange> RecordingCursor::Range() const {
    if (!anchor_ || !end_ || *anchor_ == *end_ || table_.Size() == 0) return std::nullopt;
    const double a = table_.x[*anchor_], b = table_.x[*end_];
    // The end may lie before the anchor when the range was marked backwards, so the two x values
    // are put in order.
    return XRange{std::min(a, b), std::max(a, b)};
}

std::string RecordingCursor::Readout() const {
    return HasCursor() ? CursorReadout(table_, *row_) : std::string();
}

std::vector<std::string> RecordingCursor::RangeLines() const {
    const auto range = Range();
    if (!range) return {};
    return StatisticsLines(table_, StatisticsOf(RowsBetween(table_, range->from, range->to)));
}

MeasurementTable RecordingCursor::FitRows() const {
    const auto range = Range();
    return range ? RowsBetween(table_, range->from, range->to) : table_;
}

FitReport FitColumn(const MeasurementTable& rows, std::size_t column, FitKind kind) {
    FitReport report;
    if (column >= rows.columns.size()) {
        report.fit.kind = kind;
        report.fit.failure = "keine Messwerte";
    } else {
        report.fit = FitCurve(kind, rows.x, rows.columns[column].values);
    }
    report.lines.push_back(FitKindFormula(kind, rows.xName));
    if (!report.fit.converged) {
        report.lines.push_back("Anpassung gescheitert: " + report.fit.failure);
        return report;
    }
    for (std::string& line : FitParameterLines(report.fit, rows.xUnit, rows.columns[column].unit))
        report.lines.push_back(std::move(line));
    return report;
}

} // namespace recorders
