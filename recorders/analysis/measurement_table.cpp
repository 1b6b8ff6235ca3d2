/*
 * Converts recorder samples into tables in seconds and volts, and cuts a range of rows out of such
 * a table. Each builder lays out its columns first and then appends one value per column for each
 * x, so row i means the same sample everywhere; RowsBetween relies on that.
 */
#include "measurement_table.h"

#include "recorders/time_channels.h"

namespace recorders {

MeasurementTable TimeTable(std::span<const TimeSample> samples, int channel, double countsPerVolt) {
    MeasurementTable table;
    // As the export: item "A-Eingang" has A only, "B-Eingang" B only, the others both.
    const bool hasA = channel != kChannelB;
    const bool hasB = channel != kChannelA;
    if (hasA) table.columns.push_back({"A", "V", {}});
    if (hasB) table.columns.push_back({"B", "V", {}});
    for (const TimeSample& s : samples) {
        table.x.push_back(s.t / 1000.0);
        // B goes to column 1 when A is present and to column 0 when it stands alone.
        std::size_t c = 0;
        if (hasA) table.columns[c++].values.push_back(s.a / countsPerVolt);
        if (hasB) table.columns[c].values.push_back(s.b / countsPerVolt);
    }
    return table;
}

MeasurementTable XyTable(std::span<const XyPoint> points, double countsPerVolt) {
    MeasurementTable table;
    table.xName = "X";
    table.xUnit = "V";
    table.columns.push_back({"Y", "V", {}});
    for (const XyPoint& p : points) {
        table.x.push_back(p.x / countsPerVolt);
        table.columns[0].values.push_back(p.y / countsPerVolt);
    }
    return table;
}

MeasurementTable BitTable(std::span<const BitSample> samples) {
    MeasurementTable table;
    table.bits = true;
    table.columns.push_back({"E", "", {}});
    for (const BitSample& s : samples) {
        table.x.push_back(s.t / 1000.0);
        table.columns[0].values.push_back(s.inputs);
    }
    return table;
}

MeasurementTable RowsBetween(const MeasurementTable& table, double from, double to) {
    if (from > to) return table;
    // Copying the table and emptying it keeps the names, units and bits flag.
    MeasurementTable rows = table;
    rows.x.clear();
    for (TableColumn& column : rows.columns)
        column.values.clear();
    for (std::size_t i = 0; i < table.Size(); ++i) {
        // Rows are tested one by one, so x need not be sorted: 1 to 2 keeps 1, 1.5 and 2 out of
        // 0.5, 1, 1.5, 2, 2.5.
        if (table.x[i] < from || table.x[i] > to) continue;
        rows.x.push_back(table.x[i]);
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            rows.columns[c].values.push_back(table.columns[c].values[i]);
    }
    return rows;
}

} // namespace recorders
