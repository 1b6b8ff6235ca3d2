#pragma once
// Undo and redo of the program text. Every change is kept as the run of lines it replaced and
// the run that replaced it (the lines before and after it are equal), so deleting 5,000 lines is
// one step that holds those lines once, and opening a file is one step like any other.
#include "editor/program_lists.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace editor {

class ProgramHistory {
public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t kDepth = 200;

    // Forgets every step; `program` is the saved state (start-up).
    void Reset(const std::vector<std::string>& program);

    // After any edit: `lists` as it is now, `currentBefore` the current line before the edit.
    // A new step when the program text changed (redo is then gone); false when it did not.
    bool Commit(const ProgramLists& lists, int currentBefore);

    // Back to the text before the last step (current line as before that edit), or forward
    // again (current line as after it). The display copy is rebuilt. False when there is none.
    bool Undo(ProgramLists& lists);
    bool Redo(ProgramLists& lists);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // The text now is the one on disk; Modified() tells whether it differs from it (undoing
    // back to it counts as unmodified).
    void MarkSaved() { saved_ = serial_; }
    bool Modified() const { return saved_ != serial_; }

private:
    struct Step {
        std::size_t at = 0;
        std::vector<std::string> before; // lines at `at` before the edit
        std::vector<std::string> after;  // lines at `at` after it
        int currentBefore = -1;
        int currentAfter = -1;
        std::uint64_t serialBefore = 0;
        std::uint64_t serialAfter = 0;
    };
    static void Apply(std::vector<std::string>& program, std::size_t at,
                      const std::vector<std::string>& remove,
                      const std::vector<std::string>& insert);
    void Show(ProgramLists& lists, int current) const;
    // Takes the last step of `from` back (forward: again) and hands it to `to`.
    bool Move(std::deque<Step>& from, std::deque<Step>& to, ProgramLists& lists, bool forward);

    std::vector<std::string> present_; // the text the last step left, to tell what an edit changed
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::uint64_t serial_ = 0; // names the state of the text; each new state takes a fresh one
    std::uint64_t next_ = 1;
    std::uint64_t saved_ = 0;
};

} // namespace editor
