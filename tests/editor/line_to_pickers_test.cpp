/*
 * Checks how one line of the display copy is turned into the page that makes such lines and the
 * words for that page's pickers. A table gives each line with its expected page and words; a
 * second test goes through lines that mostly belong to no page, which yield page -1 and no words.
 * Both call LineToPickers with the whole list and the index of the line.
 */
#include "editor/line_to_pickers.h"

#include <gtest/gtest.h>

namespace {

struct Word {
    std::string picker;
    std::string text;
    // Index of the matching entry, or -1 for text without one; an empty text with -1 is what an
    // unknown word such as output 9 gives.
    int item;
    bool operator==(const Word&) const = default;
};

struct DoubleClickCase {
    std::string line; // as the display copy shows it
    int page;
    std::vector<Word> words;
};

// Replaces the picker pointer by its name, so the result can be compared with the tables by value.
std::vector<Word> Words(const editor::PickerLoad& load) {
    std::vector<Word> out;
    for (const auto& w : load.words)
        out.push_back({std::string(w.picker->name), w.text, w.item});
    return out;
}

TEST(LineToPickers, LoadsTheWordsOfALineIntoItsPage) {
    const DoubleClickCase cases[] = {
        {" Ausgang 3 = T", 0, {{"CC0001", "3", 3}, {"CC0002", "T", 2}}},
        {"     ausgang zufallswert = zahl",
         0,
         {{"CC0001", "Zufallswert", 8}, {"CC0002", "Zahl", 5}}},
        {" Ausgang 9 = Q", 0, {{"CC0001", "", -1}, {"CC0002", "", -1}}},
        {" Ausgänge = oiox", 1, {{"CC0101", "OIOX", -1}}},
        {" Ausgänge = ", 1, {{"CC0101", "", -1}}},
        {" Zahl + 5", 2, {{"CC0301", "+", 1}, {"ComboBox2p", "5", -1}}},
        {" Zahl = A-Eingang", 2, {{"CC0301", "=", 0}, {"ComboBox2p", "A-EINGANG", -1}}},
        {" Warte 2.5 Sekunden", 3, {{"ComboBox1p", "2.5", -1}}},
        {"     Warte 10 Sekunden", 3, {{"ComboBox1p", "10", -1}}},
        {" Warte", 3, {{"ComboBox1p", "", -1}}},
        {" Uhr Start", 4, {}},
        {" Uhr Stop", 5, {}},
        {"         Neues Blatt", 6, {}},
        {" SignalTon", 7, {}},
        {" Schreibe Zahl", 8, {{"ComboBox3", "Zahl", -1}}},
        {" Schreibe Es geht mir gut!", 8, {{"ComboBox3", "Es geht mir gut!", -1}}},
        {" Schreibe Hallo Welt, Analog A = A-Eingang",
         8,
         {{"ComboBox3", "Hallo Welt, Analog A = A-Eingang", -1}}},
        {" Schreibe", 8, {{"ComboBox3", "", -1}}},
        {" Runde", 11, {}}, // "RUN" begins it: the run page shows, nothing is loaded
    };
    // Text that matches an entry comes back in the entry's spelling ("zufallswert" as
    // "Zufallswert"), free operands in capitals ("oiox" as "OIOX"), and what follows Schreibe
    // unchanged.
    for (const auto& c : cases) {
        const auto load = editor::LineToPickers({"PROGRAMM", c.line, "ENDE."}, 1);
        EXPECT_EQ(load.page, c.page) << c.line;
        EXPECT_EQ(Words(load), c.words) << c.line;
    }
}

TEST(LineToPickers, LinesOfNoPageChangeNothing) {
    const std::vector<std::string> display = {
        "PROGRAMM",  " Wiederhole",    "     Bis Tastendruck", " Wenn Zahl = 3 Dann", " Sonst",
        " EndeWenn", " AUSGäNGE = 15", " AUSGÄNGE = 15",       " Ausgängeschalter",   "",
        "ENDE."};
    for (int i = 0; i < static_cast<int>(display.size()); ++i) {
        const auto load = editor::LineToPickers(display, i);
        if (i == 6 || i == 8) {
            EXPECT_EQ(load.page, 1) << display[i]; // a lower-case "ä" matches "Ausgänge"
            continue;
        }
        EXPECT_EQ(load.page, -1) << display[i];
        EXPECT_TRUE(load.words.empty());
    }
    EXPECT_EQ(editor::LineToPickers(display, -1).page, -1); // no current line: line 0
    EXPECT_EQ(editor::LineToPickers({}, -1).page, -1);
}

} // namespace
