#pragma once
// The interpreter's view of the window: the run page's controls, the run timer, the status
// bar and the recorders' start buttons.
#include "lang/run_control.h"

#include <array>

class QAbstractButton;
class QStatusBar;
class QTimer;

namespace editor {
class ProgramPage;
}

namespace app {

class ProgramRunHost : public lang::RunHost {
public:
    ProgramRunHost(editor::ProgramPage* page, QTimer* timerRun, QStatusBar* statusBar);

    // The start buttons of the time, XY and bit recorders, once their pages are composed in;
    // a missing one ignores the "Schreibe" click.
    std::array<QAbstractButton*, 3> recorderButtons{};

    void AddOutputLine(const std::string& line) override;
    void ClearOutput() override;
    void SetStatusText(const std::string& text) override;
    void SelectDisplayLine(int index) override;
    void DeselectDisplayLine(int index) override;
    void ClickRecorderButton(lang::Recorder recorder) override;
    bool CtrlKeyDown() override;
    void SignalTone() override;

    std::string RunButtonCaption() override;
    void SetRunButtonCaption(const std::string& caption) override;
    void EnableRunTimer() override;
    void DisableRunTimer() override;
    void SetRunTimerInterval(int milliseconds) override;
    void DeselectAllDisplayLines() override;
    const std::vector<std::string>& ProgramText() override;

private:
    editor::ProgramPage* page_;
    QTimer* timerRun_;
    QStatusBar* statusBar_;
};

} // namespace app
