/*
 * Turns tab-separated text back into a measurement table in two passes over its lines. The first
 * checks that the lines are equally wide and settles which recorder the cells point to, which a
 * late line can still change; only the second parses numbers into the columns chosen. The first
 * problem found ends the reading with a German message, and ReadExportFile puts the path in front
 * of it or reports why the file could not be opened.
 */
#include "export_reader.h"

#include "device/file_error_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace recorders {
namespace {

using Cells = std::vector<std::string_view>;

// The cells are views into the text handed to SplitLines, so that text has to outlive the lines.
struct Line {
    std::size_t number; // from 0, counting the blank lines too
    Cells cells;
};

// The lines with content; blank ones (an editor's trailing newlines, a gap) carry no sample.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t number = 0; !text.empty(); ++number) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A file that passed through an editor on another system may end its lines in CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find_first_not_of(" \t\r\f\v") == std::string_view::npos) continue;
        Cells cells;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // A trailing tab yields an empty last cell, which is how a time recording with one
            // channel stays three cells wide. Without a further tab the count is oversized, and
            // substr stops at the end of the line.
            cells.push_back(line.substr(start, tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        lines.push_back({number, std::move(cells)});
    }
    return lines;
}

// The whole cell must be a finite number: "1,5" gives 1.5, while "1,5 V" and "1.234,5" fail on the
// characters left over. A leading plus is skipped because std::from_chars does not accept one.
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

std::string LineError(const Line& line, const std::string& what) {
    return "Zeile " + std::to_string(line.number + 1) + ": " + what;
}

std::string ColumnCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " Spalte" : " Spalten");
}

} // namespace

ReadOutcome ReadExportText(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::vector<Line> lines = SplitLines(text);
    if (lines.empty()) return Failure("keine Messwerte (die Datei ist leer)");
    const std::size_t width = lines[0].cells.size();
    if (width != 2 && width != 3)
        return Failure(LineError(lines[0], ColumnCount(width) +
                                               ", eine Messdatei hat 2 oder 3 (durch Tabulator "
                                               "getrennt)"));
    bool bits = width == 2;
    bool secondChannel = false;
    for (const Line& line : lines) {
        if (line.cells.size() != width)
            return Failure(LineError(line, ColumnCount(line.cells.size()) + " statt " +
                                               std::to_string(width)));
        // One second cell that is not plain digits makes the whole table an XY recording, as with
        // 7 in one line and 7,5 in the next.
        if (width == 2 && !IsWholeNumber(line.cells[1])) bits = false;
        // A single filled third cell calls for column B, and an empty one in another line then
        // fails as not a number.
        if (width == 3 && !line.cells[2].empty()) secondChannel = true;
    }

    ReadOutcome outcome;
    MeasurementTable& table = outcome.table;
    if (width == 3) {
        table.columns.push_back({"A", "V", {}});
        if (secondChannel) table.columns.push_back({"B", "V", {}});
    } else if (bits) {
        table = BitTable({});
    } else {
        // Only the names and units are wanted here. No points are converted, so the scale of 1.0
        // has no effect and the cells are taken as volts.
        table = XyTable({}, 1.0);
    }
    for (const Line& line : lines) {
        double x = 0;
        if (!ParseNumber(line.cells[0], x))
            return Failure(
                LineError(line, "\"" + std::string(line.cells[0]) + "\" ist keine Zahl"));
        table.x.push_back(x);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            double y = 0;
            if (!ParseNumber(line.cells[c + 1], y))
                return Failure(
                    LineError(line, "\"" + std::string(line.cells[c + 1]) + "\" ist keine Zahl"));
            table.columns[c].values.push_back(y);
        }
    }
    outcome.ok = true;
    return outcome;
}

ReadOutcome ReadExportFile(const std::string& path) {
    const auto unreadable = [&path](int errnum) {
        return Failure(path + " kann nicht gelesen werden: " + device::FileErrorText(errnum));
    };
    std::error_code ignored;
    // On Linux a directory can be opened for reading and fails only later, so it is ruled out
    // first. A path that does not exist passes here and is reported by the open.
    if (std::filesystem::is_directory(path, ignored)) return unreadable(EISDIR);
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return unreadable(errno);
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return unreadable(errno);
    ReadOutcome outcome = ReadExportText(text.str());
    if (!outcome.ok) outcome.error = path + ": " + outcome.error;
    return outcome;
}

} // namespace recorders
