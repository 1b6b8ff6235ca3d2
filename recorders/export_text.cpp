/*
 * Turns recorded samples into rows of text cells and joins such rows into one tab-separated text.
 * The three cell builders convert milliseconds to seconds and analog counts to volts, and leave
 * the rounding to FormatExportNumber. Since the cells are plain strings, the hidden grid, the
 * clipboard and the file can show identical figures.
 */
#include "export_text.h"

#include "time_channels.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace recorders {

namespace {
constexpr std::size_t kExportDecimals = 2;
} // namespace

std::string FormatExportNumber(double value) {
    // Rounded on the shortest decimal text that reads back as the value, half away from
    // zero: 145 ms export as 0,15 although the double nearest to 0.145 lies just below it,
    // and 0,125 as 0,13 where the binary formatter would round to even.
    char text[400];
    // Fixed notation without a precision yields the shortest exact digits; 400 characters hold
    // even the largest double with its 309 digits.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string_view shortest(text, result.ptr);
    const bool negative = shortest.starts_with('-');
    if (negative) shortest.remove_prefix(1);
    const std::size_t point = shortest.find('.');
    std::string digits(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? "" : shortest.substr(point + 1));
    // Padding to three places makes the rounding digit exist: 2.5 has the fraction "5", which
    // becomes "500".
    fraction.resize(std::max<std::size_t>(fraction.size(), kExportDecimals + 1), '0');
    digits += fraction.substr(0, kExportDecimals);
    if (fraction[kExportDecimals] >= '5') {
        std::size_t i = digits.size();
        // Carries through trailing nines. For 9.995 the digits are "999" and the next one is 5, so
        // they turn into "000", a 1 goes in front, and the comma makes it 10,00.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    digits.insert(digits.size() - kExportDecimals, 1, ',');
    return negative ? "-" + digits : digits;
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
        // The calculated channels such as (A-B) export both raw inputs, not the calculated value.
        // With 51 counts per volt a reading of 129 becomes 2,53.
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
        // The inputs go out together as one decimal number, not as a column per bit.
        cells.push_back({FormatExportNumber(s.t / 1000.0), std::to_string(s.inputs)});
    }
    return cells;
}

} // namespace recorders
