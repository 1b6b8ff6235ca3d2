/*
 * Finds what an edit changed by comparing the lists with present_, its own copy of the text, and
 * keeps the difference as a step. Undo and Redo share Move, which patches present_, then
 * overwrites the lists with it and hands the step to the other stack. Each edit must therefore be
 * committed before either is called, or it is lost.
 */
#include "program_history.h"

#include <algorithm>

namespace editor {

void ProgramHistory::Reset(const std::vector<std::string>& program) {
    present_ = program;
    undo_.clear();
    redo_.clear();
    serial_ = next_++;
    saved_ = serial_;
}

bool ProgramHistory::Commit(const ProgramLists& lists, int currentBefore) {
    const std::vector<std::string>& now = lists.real;
    const std::size_t shorter = std::min(present_.size(), now.size());
    std::size_t head = 0;
    while (head < shorter && present_[head] == now[head])
        ++head;
    if (head == present_.size() && head == now.size()) return false;
    // The tail may not reach into the head: from A X X B to A X B the head is 2, so the tail stops
    // at 1 and the step removes one X at 2. Unbounded, it would be 2 and the range of new lines
    // would end before it starts.
    std::size_t tail = 0;
    while (tail < shorter - head &&
           present_[present_.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;

    Step step;
    step.at = head;
    step.before.assign(present_.begin() + static_cast<std::ptrdiff_t>(head),
                       present_.end() - static_cast<std::ptrdiff_t>(tail));
    step.after.assign(now.begin() + static_cast<std::ptrdiff_t>(head),
                      now.end() - static_cast<std::ptrdiff_t>(tail));
    step.currentBefore = currentBefore;
    step.currentAfter = lists.current;
    step.serialBefore = serial_;
    // Numbers are not reused: save at 2, undo to 1, edit again and the state is 3, so it still
    // counts as modified.
    step.serialAfter = serial_ = next_++;
    Apply(present_, step.at, step.before, step.after);
    undo_.push_back(std::move(step));
    if (undo_.size() > kDepth) undo_.pop_front();
    redo_.clear();
    return true;
}

bool ProgramHistory::Undo(ProgramLists& lists) {
    return Move(undo_, redo_, lists, false);
}

bool ProgramHistory::Redo(ProgramLists& lists) {
    return Move(redo_, undo_, lists, true);
}

bool ProgramHistory::Move(std::deque<Step>& from, std::deque<Step>& to, ProgramLists& lists,
                          bool forward) {
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    Apply(present_, step.at, forward ? step.before : step.after,
          forward ? step.after : step.before);
    serial_ = forward ? step.serialAfter : step.serialBefore;
    Show(lists, forward ? step.currentAfter : step.currentBefore);
    to.push_back(std::move(step));
    return true;
}

void ProgramHistory::Apply(std::vector<std::string>& program, std::size_t at,
                           const std::vector<std::string>& remove,
                           const std::vector<std::string>& insert) {
    const auto first = program.begin() + static_cast<std::ptrdiff_t>(at);
    program.erase(first, first + static_cast<std::ptrdiff_t>(remove.size()));
    // The erase invalidated first, so the position is computed anew.
    program.insert(program.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
}

void ProgramHistory::Show(ProgramLists& lists, int current) const {
    const int last = static_cast<int>(present_.size()) - 1;
    // An empty text has last -1, and both bounds become -1; otherwise -1 is raised to 0.
    SetProgram(lists, present_, std::clamp(current, std::min(0, last), last));
}

} // namespace editor
