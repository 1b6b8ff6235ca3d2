/*
 * Range-checked access to bytes, pieces and lines for the statement handlers, and the way they end
 * a run. The returned views point into the text or program passed in, which must outlive them.
 */
#include "step.h"

#include "interpreter_state.h"

namespace lang {

std::string_view Copy(std::string_view text, std::size_t position, std::size_t count) {
    // Position 0 gives the empty text, which TwoAfter relies on when its character does not occur.
    if (position < 1 || position > text.size()) return {};
    return text.substr(position - 1, count);
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        if (blank == std::string_view::npos) break;
        pieces.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string_view LineAt(const std::vector<std::string>& program, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= program.size()) return {};
    return program[static_cast<std::size_t>(index)];
}

void AbortRun(Step& step, const std::string& message) {
    // The message goes into the shared state because TimerRunTimer shows it again after the stop
    // text has replaced it.
    Interpreter().AbortMessage = message;
    step.host.SetStatusText(message);
    step.stop = true;
    step.aborted = true;
}

} // namespace lang
