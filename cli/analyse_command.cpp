// trovela --analyse FILE --fit KIND: the curve fit of the recorder pages on a saved export.
#include "analyse_command.h"
#include "commands.h"

#include "recorders/analysis/export_reader.h"

#include <charconv>
#include <cmath>
#include <string>

namespace cli {
namespace {

// These values leave the process as its exit status, since main returns the command's result
// unchanged, so the numbers must agree with the exit codes listed in the help text.
enum ExitCode { kDone = 0, kNotConverged = 1, kBadCall = 2 };

// Accepts a decimal comma or point by working on a copy, while the message quotes the text as
// typed. "2,5" becomes "2.5" and gives 2.5; "1,000.5" becomes "1.000.5", where parsing stops at
// the second point, so it is refused.
bool ParseSeconds(const std::string& option, const std::string& value, double& seconds) {
    std::string text = value;
    for (char& c : text)
        if (c == ',') c = '.';
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars accepts a valid prefix, so "2s" would pass as 2 without the end-pointer test. It
    // also reads "inf" and "nan", which isfinite turns away.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(seconds)) {
        std::fprintf(stderr, "%s: keine Zahl \"%s\" (z. B. 2,5 oder 2.5)\n", option.c_str(),
                     value.c_str());
        return false;
    }
    return true;
}

// Only the lower bound can be checked here. Whether column 2 exists is known once the export is
// read, so FitAndPrint tests the upper one.
bool ParseColumn(const std::string& value, int& column) {
    const auto result = std::from_chars(value.data(), value.data() + value.size(), column);
    if (value.empty() || result.ec != std::errc{} || result.ptr != value.data() + value.size() ||
        column < 1) {
        std::fprintf(stderr, "--column: keine Spalte \"%s\" (1 oder 2; 0 ist die Zeit)\n",
                     value.c_str());
        return false;
    }
    return true;
}

// Options and the file may come in any order, and a repeated option overrides its earlier value.
// On false a message is already on stderr, and request may be partly filled.
bool ParseAnalyseArguments(const Arguments& args, std::string& file, FitRequest& request) {
    bool kindGiven = false;
    std::string fromText, toText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "--fit" || arg == "--from" || arg == "--to" || arg == "--column";
        if (!takesValue) {
            // A second file name and an unknown option such as "--from=2" both end here.
            if (!file.empty() || arg.starts_with("--")) {
                std::fprintf(stderr, "--analyse: unerwartetes Argument: %s\n", arg.c_str());
                return false;
            }
            file = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "%s: Wert fehlt\n", arg.c_str());
            return false;
        }
        // The value is taken whatever it looks like, so "--from -5" works as a negative bound.
        const std::string& value = args[++i];
        if (arg == "--from") fromText = value;
        if (arg == "--to") toText = value;
        // The assignment inside the first branch records that a kind was given and also yields the
        // success flag.
        const bool ok = arg == "--fit"    ? (kindGiven = ChooseFitKind(value, request.kind))
                        : arg == "--from" ? ParseSeconds(arg, value, request.from)
                        : arg == "--to"   ? ParseSeconds(arg, value, request.to)
                                          : ParseColumn(value, request.column);
        if (!ok) return false;
    }
    if (file.empty()) {
        std::fputs("--analyse: Datei fehlt (ein Export eines Schreibers)\n", stderr);
        return false;
    }
    // The defaults are infinite and parsed bounds finite, so this fails only when both were given,
    // and both texts are then filled for the message. Equal bounds, such as 3 and 3, are refused
    // too.
    if (!(request.from < request.to)) {
        std::fprintf(stderr,
                     "--from %s --to %s: der Bereich ist leer (--from muss vor --to liegen)\n",
                     fromText.c_str(), toText.c_str());
        return false;
    }
    if (!kindGiven) {
        std::fputs("--analyse: --fit fehlt (linear, proportional, quadratisch, exponentiell "
                   "oder sinus)\n",
                   stderr);
        return false;
    }
    return true;
}

} // namespace

// The valid words are spelled out in the message, so a new kind needs adding here as well as in
// the texts of --analyse and --help.
bool ChooseFitKind(const std::string& word, recorders::FitKind& kind) {
    if (recorders::FitKindFromWord(word, kind)) return true;
    std::fprintf(stderr,
                 "--fit: unbekannte Anpassung \"%s\" (gültig: linear, proportional, "
                 "quadratisch, exponentiell, sinus)\n",
                 word.c_str());
    return false;
}

// Needs request.column to be at least 1, which the default and ParseColumn ensure.
int FitAndPrint(const recorders::MeasurementTable& table, const FitRequest& request,
                std::FILE* out) {
    const auto columns = static_cast<int>(table.columns.size());
    if (request.column > columns) {
        std::fprintf(stderr, "--column: Spalte %d gibt es nicht (die Messwerte haben Spalte 1%s)\n",
                     request.column, columns > 1 ? " und 2" : "");
        return kBadCall;
    }
    const auto rows = recorders::RowsBetween(table, request.from, request.to);
    // Column 0 of the file is kept apart as rows.x, so --column 2 reads columns[1].
    const auto& column = rows.columns[static_cast<std::size_t>(request.column - 1)];
    const auto fit = recorders::FitCurve(request.kind, rows.x, column.values);
    if (!fit.converged) {
        std::fprintf(stderr, "Anpassung gescheitert: %s\n", fit.failure.c_str());
        return kNotConverged;
    }
    for (const std::string& line : recorders::FitParameterLines(fit, table.xUnit, column.unit))
        std::fprintf(out, "%s\n", line.c_str());
    return kDone;
}

// Arguments are checked before the file is opened. Only parameter lines go to stdout; errors go to
// stderr.
int AnalyseCommand(const Arguments& args) {
    std::string file;
    FitRequest request;
    if (!ParseAnalyseArguments(args, file, request)) return kBadCall;
    const auto read = recorders::ReadExportFile(file);
    if (!read.ok) {
        std::fprintf(stderr, "%s\n", read.error.c_str());
        return kBadCall;
    }
    return FitAndPrint(read.table, request, stdout);
}

} // namespace cli
