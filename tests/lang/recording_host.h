#pragma once
// A window without widgets: records what the interpreter and run control do to it.
#include "lang/run_control.h"

#include <set>
#include <string>
#include <vector>

namespace test {

class RecordingHost : public lang::RunHost {
public:
    std::vector<std::string> program;
    std::vector<std::string> output;
    std::string status;
    std::set<int> selection;
    // Every line the interpreter selected, in order: the lines as they were executed.
    std::vector<int> selections;
    std::vector<lang::Recorder> clicks;
    bool ctrl = false;
    int tones = 0;
    std::string caption = lang::kCaptionStart;
    bool timerEnabled = false;
    int interval = 200;
    // Whether the run timer was on whenever the step wrote to the output window.
    std::vector<bool> timerAtOutput;

    void AddOutputLine(const std::string& line) override {
        output.push_back(line);
        timerAtOutput.push_back(timerEnabled);
    }
    void ClearOutput() override { output.clear(); }
    void SetStatusText(const std::string& text) override { status = text; }
    void SelectDisplayLine(int index) override {
        selection.insert(index);
        selections.push_back(index);
    }
    void DeselectDisplayLine(int index) override { selection.erase(index); }
    void ClickRecorderButton(lang::Recorder recorder) override { clicks.push_back(recorder); }
    bool CtrlKeyDown() override { return ctrl; }
    void SignalTone() override { ++tones; }

    std::string RunButtonCaption() override { return caption; }
    void SetRunButtonCaption(const std::string& text) override { caption = text; }
    void EnableRunTimer() override { timerEnabled = true; }
    void DisableRunTimer() override { timerEnabled = false; }
    void SetRunTimerInterval(int milliseconds) override { interval = milliseconds; }
    void DeselectAllDisplayLines() override { selection.clear(); }
    const std::vector<std::string>& ProgramText() override { return program; }
};

} // namespace test
