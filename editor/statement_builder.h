#pragma once
// Turns picker texts into statement and condition texts.
#include "editor/picker_catalogue.h"

#include <string>
#include <string_view>

namespace editor {

// The value check of the builders: words the interpreter knows, 0 to 255, or a bit pattern.
bool IsValidValue(std::string_view text);

// `text` with every control character (below 0x20, and DEL) as a blank. Text pasted from a
// worksheet may carry line breaks and TABs; in a program line they would split it or change its
// depth once the file is read back.
std::string ControlsAsBlanks(std::string_view text);

// Joins the page's fixed pieces and the picker texts p1 (tag 1) and p2 (tag 2) as displayed.
// The empty text when the page builds nothing or its checked picker holds no valid value.
// Control characters in picker texts (below 0x20, and DEL) become blanks, and blanks around a
// picker text are dropped: "2.5\n" pasted into "Warte" waits 2.5 seconds.
std::string BuildLine(const PageSpec& page, std::string_view p1, std::string_view p2);

} // namespace editor
