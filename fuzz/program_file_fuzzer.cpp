// Program files from anywhere: loaded into the editor's lists, edited a little, saved and loaded
// again, and run for a few thousand steps on the simulation.
#include "fuzz_check.h"

#include "device/clock.h"
#include "device/facade.h"
#include "editor/program_file.h"
#include "editor/program_lists.h"
#include "lang/execute_step.h"
#include "lang/interpreter_host.h"
#include "lang/interpreter_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// With 37 ms added per step, this bounds a run at 111 simulated seconds, so a program that loops
// without end still finishes.
constexpr int kSteps = 3000;

class SilentHost : public lang::InterpreterHost {
public:
    void AddOutputLine(const std::string&) override { ++lines; }
    void ClearOutput() override {}
    void SetStatusText(const std::string&) override {}
    // Run puts the length of the program being stepped into programSize, so a marked line has to
    // exist in that very program.
    void SelectDisplayLine(int index) override {
        FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < programSize);
    }
    void DeselectDisplayLine(int index) override {
        FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < programSize);
    }
    void ClickRecorderButton(lang::Recorder) override {}
    bool CtrlKeyDown() override { return ctrl; }
    void SignalTone() override {}

    std::size_t programSize = 0;
    bool ctrl = false;
    long lines = 0;
};

// The lists must agree after loading and after each edit: the program keeps its head line, and
// display and selected hold one entry per real line.
void CheckLists(const editor::ProgramLists& lists) {
    FUZZ_CHECK(!lists.real.empty() && lists.real.front() == "PROGRAMM");
    FUZZ_CHECK(lists.display.size() == lists.real.size());
    FUZZ_CHECK(lists.selected.size() == lists.display.size());
}

// The input's own bytes pick a few edits, so the edits vary with the file.
void Edit(editor::ProgramLists& lists, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Yields -1 up to the last display line: with 5 lines, byte 17 gives 17 % 6 - 1 = 4 and
        // byte 12 gives -1. The added one also keeps the divisor above zero.
        const int line = static_cast<int>(byte % (lists.display.size() + 1)) - 1;
        editor::SelectOnly(lists, line);
        lists.realIndex = line;
        // Bit 0 picks deletion, otherwise bit 1 picks the text: byte 6 inserts "Zahl + 1", byte 4
        // the other line.
        if (byte & 1) {
            editor::DeleteLines(lists);
        } else {
            editor::InsertLine(lists, byte & 2 ? "Zahl + 1" : "Schreibe Eingang 0 Zahl");
            editor::RebuildDisplayCopy(lists);
        }
        CheckLists(lists);
    }
}

// Clocks, facade and interpreter are set up anew because both runs of one input share them.
void Run(const std::vector<std::string>& program) {
    std::uint32_t now = 0;
    device::SetMillisecondClock([&now] { return now; });
    device::SetWallClock([] { return std::time_t{1000000}; });
    device::ResetFacade();
    lang::ResetInterpreter();
    SilentHost host;
    host.programSize = program.size();
    for (int step = 0; step < kSteps; ++step) {
        // Ctrl changes every four steps, up in steps 0..3 and down in 4..7, so a "Tastendruck"
        // condition can meet both states.
        host.ctrl = (step & 4) != 0;
        now += 37;
        if (!lang::ExecuteStep(program, host)) break;
        const lang::InterpreterState& state = lang::Interpreter();
        // LoopTop is an index, with -1 for no open loop, so it stays below the capacity; IfCount
        // is a count and may equal it.
        FUZZ_CHECK(state.LoopTop >= -1 && state.LoopTop < lang::kStackCapacity);
        FUZZ_CHECK(state.IfCount >= 0 && state.IfCount <= lang::kStackCapacity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> program;
    if (!editor::ParseProgramFile(bytes, program)) return 0;

    std::vector<std::string> again;
    // Text written from a parsed program must parse again to the same lines, even where the input
    // itself was written differently.
    FUZZ_CHECK(editor::ParseProgramFile(editor::ProgramFileText(program), again));
    FUZZ_CHECK(again == program);

    editor::ProgramLists lists;
    editor::SetProgram(lists, program, 0);
    CheckLists(lists);
    Run(lists.real);
    Edit(lists, bytes);
    Run(lists.real);
    return 0;
}
