#include "export_text.h"

#include "time_channels.h"

#include <algorithm>
#include <charconv>

namespace recorders {

std::string FormatExportNumber(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string formatted(text, result.ptr);
    std::replace(formatted.begin(), formatted.end(), '.', ',');
    return formatted;
}

std::string ExportText(const ExportCells& cells) {
    std::string text;
    for (const ExportRow& row : cells) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) text += '\t';
            text += row[column];
        }
        text += '\n';
    }
    return text;
}

ExportCells TimeExportCells(std::span<const TimeSample> samples, int channel,
                            double countsPerVolt) {
    ExportCells cells;
    cells.reserve(samples.size());
    for (const TimeSample& s : samples) {
        const double first = channel == kChannelB ? s.b : s.a;
        const bool both = channel != kChannelA && channel != kChannelB;
        cells.push_back({FormatExportNumber(s.t / 1000.0),
                         FormatExportNumber(first / countsPerVolt),
                         both ? FormatExportNumber(s.b / countsPerVolt) : std::string()});
    }
    return cells;
}

ExportCells XyExportCells(std::span<const XyPoint> points, double countsPerVolt) {
    ExportCells cells;
    cells.reserve(points.size());
    for (const XyPoint& p : points) {
        cells.push_back(
            {FormatExportNumber(p.x / countsPerVolt), FormatExportNumber(p.y / countsPerVolt)});
    }
    return cells;
}

ExportCells BitExportCells(std::span<const BitSample> samples) {
    ExportCells cells;
    cells.reserve(samples.size());
    for (const BitSample& s : samples) {
        cells.push_back({FormatExportNumber(s.t / 1000.0), std::to_string(s.inputs)});
    }
    return cells;
}

} // namespace recorders
