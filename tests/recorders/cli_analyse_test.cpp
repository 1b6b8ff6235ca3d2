// trovela --analyse as a teacher's script calls it on a saved export, and --record --fit on
// the fresh recording: the printed lines, the exit codes, the reasons.
#include "child_process/child_process.h"
#include "temp_dir.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace recorders_test {
namespace {

using ::testing::HasSubstr;

// n lines of the export's form: x, then the columns, each "%.2f" with a decimal comma.
std::string Export(int n, double step, const std::vector<std::function<double(double)>>& columns,
                   bool emptyThird = false) {
    // The multiplication in x = i * step keeps rounding errors from adding up, so 501 rows at 0.02
    // run from 0,00 to 10,00. The first row of 0.5 * t + 1 is "0,00", a tab, "1,00".
    std::string text;
    for (int i = 0; i < n; ++i) {
        const double x = i * step;
        std::vector<double> cells{x};
        for (const auto& column : columns)
            cells.push_back(column(x));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            char cell[32];
            std::snprintf(cell, sizeof cell, "%.2f", cells[c]);
            // The fit reads decimal commas, while printf in the C locale writes a point.
            for (char* p = cell; *p; ++p)
                if (*p == '.') *p = ',';
            text += (c ? "\t" : "") + std::string(cell);
        }
        // The extra tab ends the row with an empty third cell, the form of a time export that
        // holds one channel.
        text += emptyThird ? "\t\n" : "\n";
    }
    return text;
}

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next.
class CliAnalyseTest : public ::testing::Test {
protected:
    TempDir dir;

    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the child process can open it. Binary mode keeps line ends and blank lines as
    // given.
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = (dir.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The arguments are taken by value, so putting the command in front leaves the callers' tables
    // unchanged.
    test::ProcessResult Run(std::vector<std::string> args, const char* command = "--analyse") {
        args.insert(args.begin(), command);
        return test::RunProcess(TROVELA_BINARY, args, dir.path().string());
    }
};

TEST_F(CliAnalyseTest, PrintsOneLinePerParameterThenRSquared) {
    const auto line = [](double t) { return 0.5 * t + 1; };
    const auto twice = [](double t) { return 2 * t; };
    const std::string ty = File("TY.txt", Export(501, 0.02, {line}, true));
    // From 4 s on the second column is 1 + (t - 4) = t - 3, hence m = 1 and b = -3 below. Before
    // that it is flat, so a fit that ignored --from would miss these values.
    const std::string both =
        File("AB.txt", Export(501, 0.02, {line, [](double t) { return t < 4 ? 1 : 1 + (t - 4); }}));
    const std::string xy = File("XY.txt", Export(200, 0.02, {twice}));
    // Saved again by an editor, with blank lines at the end.
    const std::string bits = File("DD.txt", "0,00\t10\n0,04\t12\n0,08\t14\n\n \n");
    // The columns decide the expected units: three cells give volts over seconds, two cells with
    // decimals give bare numbers, two cells with whole values give 1/s. In the last kind 10, 12,
    // 14 at steps of 0,04 s make 2 / 0.04 = 50 1/s.
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{ty, "--fit", "linear"}, "m = 0,5 V/s\nb = 1 V\nR² = 1\n"},
        {{"--fit", "proportional", xy}, "m = 2\nR² = 1\n"},
        {{bits, "--fit", "linear"}, "m = 50 1/s\nb = 10\nR² = 1\n"},
        // B is a line from 4 s on: the range and the column pick it out.
        {{both, "--fit", "linear", "--column", "2", "--from", "4", "--to", "9,5"},
         "m = 1 V/s\nb = -3 V\nR² = 1\n"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.args[0] << result.err;
        EXPECT_EQ(result.out, c.out) << c.args[0];
        EXPECT_EQ(result.err, "") << c.args[0];
    }
}

TEST_F(CliAnalyseTest, WrongCallsAndFilesEndWithTwoAndTheReason) {
    // This file is valid, so the cases that use it fail because of their arguments. Its empty
    // third cell must not count as a channel, which is why --column 2 is refused.
    const std::string ty = File("TY.txt", Export(10, 0.02, {[](double) { return 1; }}, true));
    const std::string table = File("Tabelle.txt", "Zeit\tA\n0,00\t1,00\n");
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{(dir.path() / "fehlt.txt").string(), "--fit", "linear"},
         "fehlt.txt kann nicht gelesen werden: nicht vorhanden\n"},
        {{dir.path().string(), "--fit", "linear"}, "kann nicht gelesen werden: ist ein Ordner\n"},
        {{ty, "--fit", "linear", "--from", "8", "--to", "2"},
         "--from 8 --to 2: der Bereich ist leer (--from muss vor --to liegen)\n"},
        {{ty, "--fit", "linear", "--from", "2", "--to", "2"},
         "--from 2 --to 2: der Bereich ist leer"},
        {{table, "--fit", "linear"}, "Tabelle.txt: Zeile 1: \"Zeit\" ist keine Zahl"},
        {{ty, "--fit", "kubisch"}, "--fit: unbekannte Anpassung \"kubisch\""},
        {{ty}, "--analyse: --fit fehlt"},
        {{"--fit", "linear"}, "--analyse: Datei fehlt"},
        {{ty, "--fit", "linear", "--column", "2"}, "--column: Spalte 2 gibt es nicht"},
        {{ty, "--fit", "linear", "--from", "zwei"}, "--from: keine Zahl \"zwei\""},
        {{ty, "--fit", "linear", "--seconds", "2"}, "unerwartetes Argument: --seconds"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.err;
        // The table holds just a part of each message, so the text around it may vary.
        EXPECT_THAT(result.err, HasSubstr(c.err));
        EXPECT_EQ(result.out, "") << c.err;
    }
}

// Here the call and the file are in order and the calculation fails, which a script can tell by
// exit code 1 instead of 2.
TEST_F(CliAnalyseTest, AFitWithoutSolutionEndsWithOneAndSaysSo) {
    // Five points from 0,00 to 0,08 s rise in a straight line from 0 to 4, which gives a sine no
    // period to settle on. With --from 5 the range is valid but starts after the last point, so 0
    // values remain.
    const std::string ty = File("TY.txt", Export(5, 0.02, {[](double t) { return 50 * t; }}, true));
    const std::string sine =
        File("Sinus.txt",
             Export(501, 0.02,
                    {[](double t) { return 2.5 + 2 * std::sin(2 * 3.14159265 * t / 10); }}, true));
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{ty, "--fit", "sinus"}, "Anpassung gescheitert: die Anpassung sinus konvergiert nicht\n"},
        {{ty, "--fit", "linear", "--from", "5"},
         "Anpassung gescheitert: zu wenige Messwerte (0, nötig sind 2)\n"},
        {{sine, "--fit", "exponentiell"},
         "Anpassung gescheitert: die Zeitkonstante τ ist nicht positiv\n"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

// Takes the number after the first "name = ": from "T = 9,62 s" it skips name and " = ", cuts at
// the space and returns 9.62. A missing name gives -1, which fails the comparisons below instead
// of throwing.
double ValueOf(const std::string& lines, const std::string& name) {
    const std::size_t at = lines.find(name + " = ");
    if (at == std::string::npos) return -1;
    std::string value = lines.substr(at + name.size() + 3);
    value = value.substr(0, value.find(' '));
    // std::stod would otherwise stop at the comma in the C locale and return 9 for "9,62".
    for (char& c : value)
        if (c == ',') c = '.';
    return std::stod(value);
}

// The fresh recording is fitted as --analyse fits its file: the same lines.
TEST_F(CliAnalyseTest, RecordingWithFitPrintsWhatAnalysingItsFileGives) {
    const std::string out = (dir.path() / "TY.txt").string();
    const auto recorded = Run({"TY", "--duration", "30 Sekunden", "--channel", "A und B-Eingang",
                               "--virtual-clock", "--lab", "Sinus", "--out", out, "--fit", "sinus"},
                              "--record");
    // Without a finished recording there is no file to analyse, so the test stops here.
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_NEAR(ValueOf(recorded.out, "T"), 10.0, 0.05) << recorded.out;
    const auto analysed = Run({out, "--fit", "sinus"});
    EXPECT_EQ(analysed.exitCode, 0);
    EXPECT_EQ(analysed.out, recorded.out);
    const auto channelB = Run({out, "--fit", "sinus", "--column", "2"});
    // Channel B's period is 10 / 1.04 = 9.615 s, with 0.5 % or 0.048 s allowed. Channel A's 10 s
    // lies outside that, so fitting the wrong column is noticed.
    EXPECT_NEAR(ValueOf(channelB.out, "T"), 10 / 1.04, 0.005 * 10 / 1.04) << channelB.out;

    // Without --out the data keep stdout, the fit goes beside them.
    const auto onStdout =
        Run({"BIT", "--duration", "1 Sekunde", "--virtual-clock", "--fit", "linear"}, "--record");
    EXPECT_EQ(onStdout.exitCode, 0);
    EXPECT_THAT(onStdout.err, HasSubstr("R² = "));
    // Each line of a fit contains "=", so its absence shows that none slipped into the data.
    EXPECT_THAT(onStdout.out, Not(HasSubstr("=")));
    // One second at 20 ms per tick gives 50 steps and, with the sample at 0, 51 rows.
    EXPECT_EQ(std::count(onStdout.out.begin(), onStdout.out.end(), '\n'), 51);
}

} // namespace
} // namespace recorders_test
