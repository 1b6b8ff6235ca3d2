#pragma once
// Reading off a recording: the sample nearest to the cursor and its readout, and the figures
// of a marked range.
#include "measurement_table.h"

#include <cstddef>
#include <string>
#include <vector>

namespace recorders {

struct ChannelStatistics {
    double min;
    double max;
    double mean;
    double change; // last minus first
};

struct RangeStatistics {
    std::size_t count = 0;
    double dt = 0; // last x minus first x
    std::vector<ChannelStatistics> channels;
};

// Over every row of rows (see RowsBetween); count 0 for no rows.
RangeStatistics StatisticsOf(const MeasurementTable& rows);
// "Δt = 2,50 s", then per channel "A: Min 0,20 V   Max 4,80 V   Mittel 2,51 V   Änderung 4,60 V".
std::vector<std::string> StatisticsLines(const MeasurementTable& table,
                                         const RangeStatistics& statistics);

// The row whose x is nearest to x, in a table whose x rises (time); the first on a tie.
// Size() for an empty table.
std::size_t NearestRow(const MeasurementTable& table, double x);
// The XY recorder's point nearest to (x, y), distances measured in units of xSpan and ySpan
// (the diagram's axes), so that near means near on the screen.
std::size_t NearestPoint(const MeasurementTable& table, double x, double y, double xSpan,
                         double ySpan);

// "t = 3,20 s   A = 2,53 V   B = 1,10 V", "X = 1,20 V   Y = 2,53 V", or for the bit
// recorder "t = 0,04 s   E7…E0 = 1 0 0 0 0 0 0 1"; numbers as in the export.
std::string CursorReadout(const MeasurementTable& table, std::size_t row);

} // namespace recorders
