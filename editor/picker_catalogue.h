#pragma once
// Every page of the statement builder as plain data: its caption, the pieces its line is built
// from, its pickers with their items, kind, tag and start text, and its help text. The page
// widgets are made from this table and the builders read it, so both agree by construction.
#include <string_view>
#include <vector>

namespace editor {

enum class PickerKind {
    Fixed, // accepts only its list items
    Free,  // also accepts typed text
};

struct PickerSpec {
    std::string_view name; // object name of the combo box
    int tag;               // 1: first parameter, 2: second parameter
    PickerKind kind;
    std::vector<std::string_view> items;
    std::string_view start; // shown after start-up
};

// A piece of a built line: fixed text (tag 0) or the displayed text of the picker with that tag.
struct Piece {
    int tag;
    std::string_view text;
};

// What the single picker of a page receives when a line is double-clicked.
enum class LoadedText {
    LastWord,   // the text after the last blank
    SecondWord, // "Warte 2.5 Sekunden": the seconds
    Rest,       // "Schreibe Es geht mir gut!": everything after the keyword
};

struct PageSpec {
    std::string_view caption;
    std::vector<Piece> pieces{}; // empty: the page builds nothing
    std::vector<PickerSpec> pickers{};
    int validatedTag = 0;     // the picker whose text must pass IsValidValue, 0 for none
    bool commaToDot = false;  // "Warte" reads "2,5" as "2.5"
    std::string_view label{}; // the keyword label when it differs from the line's first piece
    std::vector<std::string_view> help{};
    LoadedText loadedText = LoadedText::LastWord;
};

// Pages of PageControl2, in order.
inline constexpr int kPageLoop = 9; // "Wiederhole ... Bis": conditions of PageControl3
inline constexpr int kPageIf = 10;  // "Wenn ... Dann": conditions of PageControl4
inline constexpr int kPageRun = 11; // "RUN": run control, builds nothing
inline constexpr int kPageCount = 12;

const std::vector<PageSpec>& StatementPages();     // PageControl2
const std::vector<PageSpec>& LoopConditionPages(); // PageControl3
const std::vector<PageSpec>& IfConditionPages();   // PageControl4

// The picker of a page with the given tag, or nullptr.
const PickerSpec* PickerWithTag(const PageSpec& page, int tag);

} // namespace editor
