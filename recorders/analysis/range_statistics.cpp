/*
 * Turns a table of samples into figures and display text: spread, mean and net change of a range,
 * the row nearest to a position, and readouts with units. The figures are computed first and
 * formatted in a separate step, which matches them to the table's columns by index. No state is
 * kept between calls, so row numbers returned here hold only for the table they were looked up in.
 */
#include "range_statistics.h"

#include "recorders/export_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace recorders {
namespace {

constexpr const char* kGap = "   ";

std::string WithUnit(double value, const std::string& unit) {
    return FormatExportNumber(value) + (unit.empty() ? "" : " " + unit);
}

} // namespace

RangeStatistics StatisticsOf(const MeasurementTable& rows) {
    RangeStatistics statistics;
    statistics.count = rows.Size();
    // An empty table leaves here, since front(), back() and the division by the row count below
    // need at least one row.
    if (rows.Size() == 0) return statistics;
    statistics.dt = rows.x.back() - rows.x.front();
    for (const TableColumn& column : rows.columns) {
        const auto& v = column.values;
        const auto [low, high] = std::minmax_element(v.begin(), v.end());
        statistics.channels.push_back(
            {*low, *high, std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()),
             v.back() - v.front()});
    }
    return statistics;
}

std::vector<std::string> StatisticsLines(const MeasurementTable& table,
                                         const RangeStatistics& statistics) {
    std::vector<std::string> lines{"Δ" + table.xName + " = " +
                                   WithUnit(statistics.dt, table.xUnit)};
    for (std::size_t c = 0; c < statistics.channels.size() && c < table.columns.size(); ++c) {
        const ChannelStatistics& s = statistics.channels[c];
        const std::string& unit = table.columns[c].unit;
        lines.push_back(table.columns[c].name + ": Min " + WithUnit(s.min, unit) + kGap + "Max " +
                        WithUnit(s.max, unit) + kGap + "Mittel " + WithUnit(s.mean, unit) + kGap +
                        "Änderung " + WithUnit(s.change, unit));
    }
    return lines;
}

std::size_t NearestRow(const MeasurementTable& table, double x) {
    const auto& xs = table.x;
    if (xs.empty()) return 0;
    // The binary search needs rising x. With xs 0, 1, 2 and x = 1.4 it stops at 2; the row before
    // is 0.4 away against 0.6, so row 1 is returned.
    const auto after = std::lower_bound(xs.begin(), xs.end(), x);
    if (after == xs.begin()) return 0;
    if (after == xs.end()) return xs.size() - 1;
    const auto before = after - 1;
    return static_cast<std::size_t>((x - *before <= *after - x ? before : after) - xs.begin());
}

std::size_t NearestPoint(const MeasurementTable& table, double x, double y, double xSpan,
                         double ySpan) {
    // Starts one past the last row, which stays the answer when no row has a finite distance;
    // CursorReadout turns such a row into empty text.
    std::size_t nearest = table.Size();
    double best = INFINITY;
    const auto& ys = table.columns.front().values;
    for (std::size_t i = 0; i < table.Size(); ++i) {
        const double d = std::hypot((table.x[i] - x) / xSpan, (ys[i] - y) / ySpan);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

std::string CursorReadout(const MeasurementTable& table, std::size_t row) {
    if (row >= table.Size()) return {};
    std::string text = table.xName + " = " + WithUnit(table.x[row], table.xUnit);
    for (const TableColumn& column : table.columns) {
        text += kGap;
        if (table.bits) {
            // The sample is one byte read as a number: 129 is 128 + 1 and prints as 1 0 0 0 0 0 0
            // 1.
            const int inputs = static_cast<int>(column.values[row]);
            text += "E7…E0 =";
            for (int bit = 7; bit >= 0; --bit)
                text += (inputs >> bit) & 1 ? " 1" : " 0";
        } else {
            text += column.name + " = " + WithUnit(column.values[row], column.unit);
        }
    }
    return text;
}

} // namespace recorders
