#include "export_reader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace recorders {
namespace {

using Cells = std::vector<std::string_view>;

std::vector<Cells> SplitLines(std::string_view text) {
    std::vector<Cells> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A file that passed through an editor on another system may end its lines in CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        Cells cells;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        lines.push_back(std::move(cells));
    }
    return lines;
}

bool ParseNumber(std::string_view cell, double& value) {
    std::string text(cell);
    for (char& c : text)
        if (c == ',') c = '.';
    const char* first = text.data();
    if (!text.empty() && text[0] == '+') ++first;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

bool IsWholeNumber(std::string_view cell) {
    return !cell.empty() && cell.find_first_not_of("0123456789") == std::string_view::npos;
}

ReadOutcome Failure(std::string error) {
    ReadOutcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

std::string LineError(std::size_t line, const std::string& what) {
    return "Zeile " + std::to_string(line + 1) + ": " + what;
}

} // namespace

ReadOutcome ReadExportText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<Cells> lines = SplitLines(text);
    if (lines.empty()) return Failure("keine Messwerte (die Datei ist leer)");
    const std::size_t width = lines[0].size();
    if (width != 2 && width != 3)
        return Failure(LineError(0, std::to_string(width) +
                                        " Spalten, eine Messdatei hat 2 oder 3 (durch Tabulator "
                                        "getrennt)"));
    bool bits = width == 2;
    bool secondChannel = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() != width)
            return Failure(LineError(i, std::to_string(lines[i].size()) + " Spalten statt " +
                                            std::to_string(width)));
        if (width == 2 && !IsWholeNumber(lines[i][1])) bits = false;
        if (width == 3 && !lines[i][2].empty()) secondChannel = true;
    }

    ReadOutcome outcome;
    MeasurementTable& table = outcome.table;
    if (width == 3) {
        table.columns.push_back({"A", "V", {}});
        if (secondChannel) table.columns.push_back({"B", "V", {}});
    } else if (bits) {
        table = BitTable({});
    } else {
        table = XyTable({}, 1.0);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double x = 0;
        if (!ParseNumber(lines[i][0], x))
            return Failure(LineError(i, "\"" + std::string(lines[i][0]) + "\" ist keine Zahl"));
        table.x.push_back(x);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            double y = 0;
            if (!ParseNumber(lines[i][c + 1], y))
                return Failure(
                    LineError(i, "\"" + std::string(lines[i][c + 1]) + "\" ist keine Zahl"));
            table.columns[c].values.push_back(y);
        }
    }
    outcome.ok = true;
    return outcome;
}

ReadOutcome ReadExportFile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        return Failure(path + " kann nicht gelesen werden: " + std::strerror(EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file) return Failure(path + " kann nicht gelesen werden: " + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return Failure(path + " kann nicht gelesen werden: " + std::strerror(errno));
    ReadOutcome outcome = ReadExportText(text.str());
    if (!outcome.ok) outcome.error = path + ": " + outcome.error;
    return outcome;
}

} // namespace recorders
