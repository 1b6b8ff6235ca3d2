/*
 * Holds the tables that describe the pages of the statement builder: their captions, the row of
 * labels and pickers, the picker items and the help lines. Statement pages are written out one by
 * one, while both sets of condition pages are generated from one table of rows. Each set is built
 * on the first call of its accessor and then shared as a constant list. Pieces and pickers are
 * tied together by tag: a piece with tag 1 or 2 stands for the picker with that tag, and a piece
 * with tag 0 is plain text.
 */
#include "picker_catalogue.h"

#include <array>

namespace editor {

namespace {

using Items = std::vector<std::string_view>;

// Each digit stands at the index equal to its value, so the item index of a fixed picker is also
// the number chosen.
const Items kDigits = {"0", "1", "2", "3", "4", "5", "6", "7"};
const Items kComparisons = {"=", "<", ">"};
// Same signs as kComparisons in another order. The order matters, because fixed pickers are set by
// item index.
const Items kTimeComparisons = {"=", ">", "<"};
const Items kZahlTests = {"=", "<", ">", "&", "|", "~"};
const Items kZahlValues = {"Zufallswert", "A-Eingang", "B-Eingang", "Eingänge"};
const Items kInputValues = {"Zufallswert", "A-Eingang", "B-Eingang",
                            "C-Eingang",   "D-Eingang", "Eingänge"};

// Placeholders for the pickers in a page's row. MakeBuilderPage looks up the picker by this tag
// and uses it without a null check, so a page that contains P1 or P2 must also list a picker with
// tag 1 or 2.
constexpr Piece P1{1, {}};
constexpr Piece P2{2, {}};
constexpr Piece Text(std::string_view text) {
    return {0, text};
}

// Fixed pickers start on their first item.
PickerSpec Fixed(std::string_view name, int tag, const Items& items) {
    // The list must not be empty, since front() has no defined result then.
    return {name, tag, PickerKind::Fixed, items, items.front()};
}

// The start text need not be one of the items: the picker of "Zahl" starts with "1", which its
// list does not offer.
PickerSpec Free(std::string_view name, int tag, const Items& items, std::string_view start) {
    return {name, tag, PickerKind::Free, items, start};
}

// A page without pickers, whose only piece is its caption. LineToPickers can still choose such a
// page, but returns no words for it.
PageSpec Plain(std::string_view caption, std::vector<std::string_view> help) {
    PageSpec page{caption, {Text(caption)}, {}};
    page.help = std::move(help);
    return page;
}

std::vector<PageSpec> MakeStatementPages() {
    // The order is part of the contract: LineToPickers returns the index in this list as the page
    // number, and the first fitting caption wins. A page inserted in the middle shifts the number
    // of every later one.
    std::vector<PageSpec> pages;
    pages.push_back({"Ausgang",
                     {Text("Ausgang"), Text(" "), P1, Text(" = "), P2},
                     {Fixed("CC0001", 1, {"0", "1", "2", "3", "4", "5", "6", "7", "Zufallswert"}),
                      Fixed("CC0002", 2, {"O", "I", "T", "A", "P", "Zahl"})}});
    // back() is the page just added, so its help has to be set before the next push_back.
    pages.back().help = {"Schalten eines Digitalausgangs (Pin), z. B.:", "Ausgang 0 = O",
                         "Ausgang Zufallswert = T"};
    pages.push_back(
        {"Ausgänge",
         {Text("Ausgänge"), Text(" = "), P1},
         {Free("CC0101", 1, {"OIOI", "Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang"},
               "OIOI")},
         1});
    pages.back().help = {"Schalten aller 8 Digitalausgänge (Pins). Beispiele:", "Ausgänge = OIOI ",
                         "Ausgänge = 15", "Ausgänge = Zahl"};
    pages.push_back({"Zahl",
                     {Text("Zahl"), Text(" "), P1, Text(" "), P2},
                     {Fixed("CC0301", 1, {"=", "+", "-", "/", "*", "&", "|", "~", "!", ">", "<"}),
                      Free("ComboBox2p", 2, kZahlValues, "1")},
                     2});
    pages.back().help = {"Numerische Berechnung. Beispiele:", "Zahl = 255", "Zahl + 5", "Zahl / 2"};
    pages.push_back({"Warte",
                     {Text("Warte"), Text(" "), P1, Text(" Sekunden")},
                     {Free("ComboBox1p", 1, {"1.0", "1.5", "2.0", "2.5", "3.0"}, "2.0")},
                     0,
                     true});
    pages.back().help = {"Programmverzögerung. Beispiele:", "Warte 5 Sekunden",
                         "Warte 2,5 Sekunden"};
    // The line ends in the unit, so the usual last word of "Warte 5 Sekunden" would be "SEKUNDEN";
    // the second word is "5".
    pages.back().loadedText = LoadedText::SecondWord;
    pages.push_back(Plain("Uhr Start", {"Startet die Zeitaufnahme (Interner Zeitgeber).",
                                        "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"}));
    pages.push_back(Plain("Uhr Stop", {"Stoppt Zeitaufnahme", "Abfrage mit Wenn Zeit ...",
                                       "Ausgabe mit Schreibe Zeit"}));
    pages.push_back(Plain("Neues Blatt", {"Löscht das Ausgabefenster"}));
    pages.push_back(Plain("SignalTon", {"Wiedergabe eines Standard-Signals (Beep)"}));
    pages.push_back(
        {"Schreibe",
         {Text("Schreibe"), Text(" "), P1},
         {Free("ComboBox3", 1, {"Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang"},
               "Zahl")}});
    pages.back().help = {"Schreibt in das Ausgabefenster, z. B.:", "Schreibe Zeit",
                         "Schreibe A-Eingang", "Schreibe Es geht mir sehr gut!"};
    // Printed text may contain blanks, so everything after the first blank is taken: "Schreibe Es
    // geht" loads "Es geht", not just "geht".
    pages.back().loadedText = LoadedText::Rest;
    // The last three entries have a caption but neither pieces nor pickers. They still take up an
    // index like the other pages.
    pages.push_back({"Wiederhole ... Bis", {}, {}});
    pages.push_back({"Wenn ... Dann", {}, {}});
    pages.push_back({"RUN", {}, {}});
    return pages;
}

// One condition page in both variants: index 0 of the name pairs is the picker on the page of
// "Wiederhole ... Bis", index 1 the one on the page of "Wenn ... Dann".
struct ConditionRow {
    std::string_view caption;
    std::vector<Piece> pieces;
    std::array<std::string_view, 2> opName;
    Items ops;
    std::array<std::string_view, 2> valueName;
    // Decides in MakeConditionPages whether the value picker is built by Fixed or by Free; only
    // Free reads valueStart.
    PickerKind valueKind;
    Items values;
    std::array<std::string_view, 2> valueStart; // free value pickers only
    // When set, the generated page gets validatedTag 2, the tag of its value picker.
    bool validated;
    // Such a row exists only in variant 0, so its names and start text at index 1 may stay empty.
    bool loopOnly;
};

std::vector<Piece> Comparison(std::string_view caption) {
    return {Text(caption), Text(" "), P1, Text(" "), P2};
}

const std::vector<ConditionRow>& ConditionRows() {
    // Filled on the first call, when the item lists above are already initialised, provided no
    // static initialiser in another file calls in earlier.
    static const std::vector<ConditionRow> rows = {
        {"Zahl",
         Comparison("Zahl"),
         {"cf0101", "CF01"},
         kZahlTests,
         {"ComboBox5", "ComboBox6"},
         PickerKind::Free,
         kZahlValues,
         {"255", "128"},
         true,
         false},
        {"A-Eingang",
         Comparison("A-Eingang"),
         {"CF0201", "CF02"},
         kComparisons,
         {"ComboBox7", "ComboBox10"},
         PickerKind::Free,
         kInputValues,
         {"255", "255"},
         true,
         false},
        {"B-Eingang",
         Comparison("B-Eingang"),
         {"CF0301", "CF03"},
         kComparisons,
         {"ComboBox9", "ComboBox14"},
         PickerKind::Free,
         kInputValues,
         {"255", "128"},
         true,
         false},
        {"Eingänge",
         Comparison("Eingänge"),
         {"CF0601", "CF06"},
         kComparisons,
         {"ComboBox15", "ComboBox21"},
         PickerKind::Free,
         kInputValues,
         {"255", "255"},
         true,
         false},
        {"Eingang",
         {Text("Eingang"), Text(" "), P1, Text(" = "), P2},
         {"CF0701", "CF07"},
         kDigits,
         {"CF0702", "CF11"},
         PickerKind::Fixed,
         {"O", "I"},
         {},
         false,
         false},
        {"Zeit",
         {Text("Zeit"), Text(" "), P1, Text(" "), P2, Text(" Sekunden")},
         {"CF1001", "CF10"},
         kTimeComparisons,
         {"CF1002", "ComboBox28"},
         PickerKind::Free,
         {"3", "4", "5"},
         {"3", "2"},
         false,
         false},
        {"Durchläufe",
         Comparison("Durchläufe"),
         {"CF1101", ""},
         kTimeComparisons,
         {"ComboBox25", ""},
         PickerKind::Free,
         {"1", "2", "3", "4", "5", "6", "10"},
         {"10", ""},
         true,
         true},
    };
    return rows;
}

// The variant is used unchecked as an index into the pairs of each row, so it must be 0 or 1.
// Variant 0 yields eight pages, the key page and seven rows; variant 1 yields seven.
std::vector<PageSpec> MakeConditionPages(int variant) {
    PageSpec key = Plain("Tastendruck", {});
    // MakeBuilderPage shows this label in place of the first piece, while the caption keeps the
    // shorter text.
    key.label = "Tastendruck (Strg)";
    std::vector<PageSpec> pages = {key};
    for (const ConditionRow& row : ConditionRows()) {
        // The loop-only row is the last one, so leaving it out does not shift the others: an index
        // below seven means the same condition in both variants.
        if (row.loopOnly && variant != 0) continue;
        // For the row "Zahl", variant 1 gives the operator picker "CF01" with tag 1 and the value
        // picker "ComboBox6" with tag 2, which starts with "128".
        PageSpec page{row.caption, row.pieces, {Fixed(row.opName[variant], 1, row.ops)}};
        if (row.valueKind == PickerKind::Fixed)
            page.pickers.push_back(Fixed(row.valueName[variant], 2, row.values));
        else
            page.pickers.push_back(
                Free(row.valueName[variant], 2, row.values, row.valueStart[variant]));
        if (row.validated) page.validatedTag = 2;
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace

const std::vector<PageSpec>& StatementPages() {
    // Built once and never changed, so references and picker pointers taken from it stay valid
    // while the program runs.
    static const std::vector<PageSpec> pages = MakeStatementPages();
    return pages;
}

const std::vector<PageSpec>& LoopConditionPages() {
    static const std::vector<PageSpec> pages = MakeConditionPages(0);
    return pages;
}

const std::vector<PageSpec>& IfConditionPages() {
    static const std::vector<PageSpec> pages = MakeConditionPages(1);
    return pages;
}

// Searches by tag, not by position, and returns nullptr when the page has no such picker, as for
// tag 2 on "Warte". The pointer leads into the given page, so it must not outlive that page.
const PickerSpec* PickerWithTag(const PageSpec& page, int tag) {
    for (const PickerSpec& picker : page.pickers)
        if (picker.tag == tag) return &picker;
    return nullptr;
}

} // namespace editor
