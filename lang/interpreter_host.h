#pragma once
// What a step needs from the window: the output window, the status bar, the display copy of
// the program, the recorders' start buttons, the Ctrl key and the speaker. The window
// implements it with widgets; tests and the headless runner implement it without.
#include <string>

namespace lang {

enum class Recorder { Time, Xy, Bit };

class InterpreterHost {
public:
    virtual ~InterpreterHost() = default;

    // The output window: one more line at its end, or emptied.
    virtual void AddOutputLine(const std::string& line) = 0;
    virtual void ClearOutput() = 0;

    virtual void SetStatusText(const std::string& text) = 0;

    // Lines of the display copy, index for index the program text; the interpreter only
    // passes indices of existing lines.
    virtual void SelectDisplayLine(int index) = 0;
    virtual void DeselectDisplayLine(int index) = 0;

    // Toggles a recorder exactly as a click on its start button does.
    virtual void ClickRecorderButton(Recorder recorder) = 0;

    virtual bool CtrlKeyDown() = 0;

    // The window calls PlaySignalTone(); headless hosts stay silent.
    virtual void SignalTone() = 0;
};

} // namespace lang
