#pragma once
// The truth of the condition of a "Bis" or "Wenn" line (upper-cased text).
#include <array>
#include <string>
#include <string_view>

namespace lang {

using ConditionWords = std::array<std::string, 4>;

// Up to four words separated by blanks (a TAB belongs to its word); missing words are empty.
ConditionWords SplitConditionWords(std::string_view text);

// Of the subject words found, the later test decides; each reads its device value when it
// applies. "Tastendruck" asks the host of the current step for the Ctrl key.
bool EvaluateCondition(std::string_view text);

// The Ctrl key as the current step's host sees it; false without a host.
bool CtrlKeyDown();

} // namespace lang
