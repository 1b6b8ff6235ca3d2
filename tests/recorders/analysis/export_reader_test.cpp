// Reading back every recorder's export: each is told apart by its cells alone.
#include "../temp_dir.h"

#include "recorders/analysis/export_reader.h"
#include "recorders/export_text.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Puts the abscissa first and then the columns, each as name, space, unit, so one comparison
// covers layout and units. A column without a unit keeps the space, hence the "E " of the bit
// recorder.
std::vector<std::string> Names(const recorders::MeasurementTable& table) {
    std::vector<std::string> names{table.xName + " " + table.xUnit};
    for (const auto& column : table.columns)
        names.push_back(column.name + " " + column.unit);
    return names;
}

TEST(ExportReaderTest, EachRecordersExportIsReadAsWhatItIs) {
    // Three cells mean a time recording, and a third cell that stays empty means one channel. With
    // two cells the second decides: 129 without decimals is a byte of input bits, 2,53 is the Y of
    // an XY recording.
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> names;
        // x is compared in full, the columns by their last value: for both channels that is 2.55
        // and -0.4, from the second line.
        std::vector<double> x, last;
        bool bits;
    } cases[] = {
        {"time, both channels",
         "0,00\t2,53\t1,02\n0,02\t2,55\t-0,40\n",
         {"t s", "A V", "B V"},
         {0, 0.02},
         {2.55, -0.4},
         false},
        {"time, one channel",
         "0,00\t2,53\t\n0,02\t2,55\t\n",
         {"t s", "A V"},
         {0, 0.02},
         {2.55},
         false},
        {"XY", "1,20\t2,53\n1,30\t2,60\n", {"X V", "Y V"}, {1.2, 1.3}, {2.6}, false},
        {"bit", "0,00\t129\n0,04\t3\n", {"t s", "E "}, {0, 0.04}, {3}, true},
        {"line ends of another system",
         "0,00\t129\r\n0,04\t3\r\n",
         {"t s", "E "},
         {0, 0.04},
         {3},
         true},
        {"no final line end, byte-order mark",
         "\xEF\xBB\xBF"
         "1,20\t2,53\n1,30\t2,60",
         {"X V", "Y V"},
         {1.2, 1.3},
         {2.6},
         false},
        {"blank lines before, between and after (an editor's)",
         "\n0,00\t129\n \t\n0,04\t3\n\n\r\n",
         {"t s", "E "},
         {0, 0.04},
         {3},
         true},
    };
    for (const auto& c : cases) {
        const auto read = recorders::ReadExportText(c.text);
        // Stops before back() is called on the columns of a table that was not read.
        ASSERT_TRUE(read.ok) << c.name << ": " << read.error;
        EXPECT_EQ(Names(read.table), c.names) << c.name;
        // Exact comparison works because the text 0,02 must parse to the same double as the
        // literal 0.02.
        EXPECT_EQ(read.table.x, c.x) << c.name;
        EXPECT_EQ(read.table.bits, c.bits) << c.name;
        std::vector<double> last;
        for (const auto& column : read.table.columns)
            last.push_back(column.values.back());
        EXPECT_EQ(last, c.last) << c.name;
    }
}

// What the recorders write is what the reader gets, to the export's two decimals.
TEST(ExportReaderTest, ReadsWhatTheExportWrites) {
    // A sample is A, B and milliseconds. At 51 counts per volt 129 is 2.529 V and is written as
    // 2,53, 17 becomes 0,33 and 3 becomes 0,06; 1500 ms become 1,50 s. The expected values are
    // therefore the rounded ones, not the quotients.
    const std::vector<recorders::TimeSample> samples{{129, 52, 0}, {0, 255, 20}, {17, 3, 1500}};
    const auto read = recorders::ReadExportText(
        recorders::ExportText(recorders::TimeExportCells(samples, 2, 51.0)));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_THAT(read.table.x, ElementsAre(0, 0.02, 1.5));
    EXPECT_THAT(read.table.columns[0].values, ElementsAre(2.53, 0, 0.33));
    EXPECT_THAT(read.table.columns[1].values, ElementsAre(1.02, 5, 0.06));
}

TEST(ExportReaderTest, WhatIsNoExportIsRefusedWithTheLine) {
    // The first line with data fixes the number of columns, and later lines are measured against
    // it. The same holds for the second channel: once it has a value, an empty cell further down
    // is an error, although a column that is empty throughout is accepted.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "keine Messwerte (die Datei ist leer)"},
        {"0,00\n", "Zeile 1: 1 Spalte, eine Messdatei hat 2 oder 3 (durch Tabulator getrennt)"},
        {"0,00\t1,00\n0,02\n", "Zeile 2: 1 Spalte statt 2"},
        {"0,00\t1,00\n0,02\t1,00\t2,00\n", "Zeile 2: 3 Spalten statt 2"},
        {"0,00\t1,00\n0,02\tzwei\n", "Zeile 2: \"zwei\" ist keine Zahl"},
        {"Zeit\tA\tB\n0,00\t1,00\t2,00\n", "Zeile 1: \"Zeit\" ist keine Zahl"},
        {"0,00\t1,00\t2,00\n0,02\t1,00\t\n", "Zeile 2: \"\" ist keine Zahl"},
        // Blank lines are skipped but counted.
        {"0,00\t1,00\n\n  \n0,02\tzwei\n", "Zeile 4: \"zwei\" ist keine Zahl"},
    };
    for (const auto& c : cases) {
        const auto read = recorders::ReadExportText(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
    }
}

TEST(ExportReaderTest, AFileThatCannotBeReadSaysWhy) {
    recorders_test::TempDir dir;
    // The directory is new and nothing has been written to it, so this path does not exist.
    const std::string missing = (dir.path() / "fehlt.txt").string();
    const auto read = recorders::ReadExportFile(missing);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, missing + " kann nicht gelesen werden: nicht vorhanden");

    const auto folder = recorders::ReadExportFile(dir.path().string());
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.error, dir.path().string() + " kann nicht gelesen werden: ist ein Ordner");

    const std::string file = (dir.path() / "TY.txt").string();
    // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
    // the file closed before it is read.
    std::ofstream(file) << "0,00\t2,53\t\n";
    const auto good = recorders::ReadExportFile(file);
    EXPECT_TRUE(good.ok) << good.error;
}

} // namespace
