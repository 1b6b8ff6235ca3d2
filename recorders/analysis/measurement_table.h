#pragma once
// A recording as numbers for reading off and fitting: one abscissa (the time, or the XY
// recorder's X) and the columns measured against it, each with its name and unit.
#include "recorders/samples.h"

#include <span>
#include <string>
#include <vector>

namespace recorders {

struct TableColumn {
    std::string name; // "A", "B", "Y", "E"
    std::string unit; // "V", or empty for the bit recorder's input byte
    std::vector<double> values;
};

struct MeasurementTable {
    std::string xName = "t";
    std::string xUnit = "s";
    std::vector<double> x;
    std::vector<TableColumn> columns;
    bool bits = false; // the column is the bit recorder's input byte

    std::size_t Size() const { return x.size(); }
};

// As the recorder shows them: the time recorder's raw channels of its channel item (A, B or
// both), the XY recorder's Y over X, the bit recorder's input byte; voltages in V.
MeasurementTable TimeTable(std::span<const TimeSample> samples, int channel, double countsPerVolt);
MeasurementTable XyTable(std::span<const XyPoint> points, double countsPerVolt);
MeasurementTable BitTable(std::span<const BitSample> samples);

// The rows whose x lies in [from, to], both inclusive, in their order; all for from > to.
MeasurementTable RowsBetween(const MeasurementTable& table, double from, double to);

} // namespace recorders
