#pragma once
// Starting, stopping and driving the interpreter from the run page's timer. The run state is
// the caption of the start/stop button; there is no other run flag.
#include "interpreter_host.h"

#include <array>
#include <string>
#include <vector>

namespace lang {

// What run control needs besides what a step needs: the start/stop button, the run timer,
// the display copy and the program text.
class RunHost : public InterpreterHost {
public:
    virtual std::string RunButtonCaption() = 0;
    virtual void SetRunButtonCaption(const std::string& caption) = 0;

    virtual void EnableRunTimer() = 0;
    virtual void DisableRunTimer() = 0;
    virtual void SetRunTimerInterval(int milliseconds) = 0;

    virtual void DeselectAllDisplayLines() = 0;

    virtual const std::vector<std::string>& ProgramText() = 0;
};

// Timer intervals in ms for the positions 0 to 7 of the "Delay" slider.
inline constexpr std::array<int, 8> DelaySteps = {1, 10, 20, 50, 100, 200, 500, 1000};
inline constexpr int kDefaultSliderPosition = 5;

inline constexpr const char* kCaptionStart = "&Start";
inline constexpr const char* kCaptionStop = "&Stop";

class RunControl {
public:
    explicit RunControl(RunHost& host) : host_(host) {}

    // Start when the button reads "&Start", otherwise stop: the button, the menu and F5.
    void ButtonRUNClick();
    void RunProgram();
    void StopProgram();

    // One tick: a step with the timer off, so steps never overlap and the interval counts
    // from the end of a step.
    void TimerRunTimer();

    void Slider1Change(int position);
    // Only the line marking; the window also re-applies the voltage range box.
    void CheckBox2pChange(bool checked);

    bool Running();
    // Why the last run ended early; empty when it ended normally or still runs.
    const std::string& AbortMessage() const { return abortMessage_; }

private:
    RunHost& host_;
    std::string abortMessage_;
};

} // namespace lang
