/*
 * Runs a program one step per timer tick and keeps the button caption, timer and status bar in
 * line with that. A tick calls ExecuteStep and then either turns the timer back on or stops
 * through the same path as a click.
 */
#include "run_control.h"

#include "device/lcd.h"
#include "execute_step.h"
#include "interpreter_state.h"

#include <algorithm>
#include <utility>

namespace lang {

bool RunControl::Running() {
    return host_.RunButtonCaption() == kCaptionStop;
}

void RunControl::ButtonRUNClick() {
    if (host_.RunButtonCaption() == kCaptionStart)
        RunProgram();
    else
        StopProgram();
}

void RunControl::RunProgram() {
    device::LcdBacklight(true);
    InterpreterState& state = Interpreter();
    // Only the two line positions are reset here; Zahl, the stacks and a pending wait are left as
    // they are.
    state.ProgramCounter = 0;
    state.MarkedLine = 0;
    abortMessage_.clear();
    host_.EnableRunTimer();
    host_.SetRunButtonCaption(kCaptionStop);
    host_.DeselectAllDisplayLines();
    if (!host_.ProgramText().empty()) host_.SelectDisplayLine(0);
    host_.SetStatusText(" Programm gestartet");
}

void RunControl::StopProgram() {
    host_.DisableRunTimer();
    host_.SetRunButtonCaption(kCaptionStart);
    host_.SetStatusText(" Programm beendet");
    device::LcdBacklight(false);
}

void RunControl::TimerRunTimer() {
    host_.DisableRunTimer();
    if (ExecuteStep(host_.ProgramText(), host_)) {
        host_.EnableRunTimer();
        return;
    }
    // Taking the message also clears it in the shared state, so it cannot show up again after a
    // later run.
    std::string abort = std::exchange(Interpreter().AbortMessage, {});
    ButtonRUNClick();
    // The stop text would hide why the program could not go on.
    if (!abort.empty()) {
        host_.SetStatusText(abort);
        abortMessage_ = std::move(abort);
    }
}

void RunControl::Slider1Change(int position) {
    // Positions outside the table use its nearest end: 9 becomes index 7, which is 1000 ms.
    const int index = std::clamp(position, 0, static_cast<int>(DelaySteps.size()) - 1);
    host_.SetRunTimerInterval(DelaySteps[static_cast<std::size_t>(index)]);
}

void RunControl::CheckBox2pChange(bool checked) {
    Interpreter().MarkExecutedLine = checked;
}

} // namespace lang
