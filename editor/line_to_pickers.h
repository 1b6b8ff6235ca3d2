#pragma once
// The double click on a program line: which page shows and what its pickers receive.
#include "editor/picker_catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct PickerWord {
    const PickerSpec* picker;
    std::string text; // free picker: the word itself; fixed picker: the matching item or ""
    int item;         // fixed picker: index of the matching item, -1 to show nothing
};

struct PickerLoad {
    int page = -1; // page of PageControl2 to show; -1: no caption matched, nothing happens
    std::vector<PickerWord> words;
};

// LineToPickers on the display line `current` (0 when there is no current line): the first page
// whose caption in capitals begins the line (indentation dropped, ASCII letters in capitals).
// One picker gets the last word (the seconds of "Warte", all text after "Schreibe"); two get the
// second and the last word.
PickerLoad LineToPickers(const std::vector<std::string>& display, int current);

} // namespace editor
