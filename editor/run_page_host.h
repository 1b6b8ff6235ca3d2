#pragma once
// Run control on the real widgets: the run page's controls, the program list for the line
// marking, and TimerRun. What belongs to the window (status bar, recorder buttons, the I/O
// panel's range box) leaves through signals, which ProgramPage passes on as its own.
#include "editor/run_page.h"
#include "lang/run_control.h"

#include <QListWidget>
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

namespace editor {

class RunPageHost : public QObject, public lang::RunHost {
    Q_OBJECT
public:
    // program: the program text the editor edits; the interpreter reads it at every step.
    RunPageHost(RunPage& page, QListWidget& list, const std::vector<std::string>& program,
                QObject* parent = nullptr);

    // One interpreter step per tick; disabled while stopped and during a step. Precise, since
    // the "Delay" slider goes down to 1 ms.
    QTimer* TimerRun;

    void ButtonRUNClick() { control_.ButtonRUNClick(); }
    void TimerRunTimer() { control_.TimerRunTimer(); }
    bool Running() { return control_.Running(); }

    // lang::InterpreterHost
    void AddOutputLine(const std::string& line) override;
    void ClearOutput() override;
    void SetStatusText(const std::string& text) override;
    void SelectDisplayLine(int index) override;
    void DeselectDisplayLine(int index) override;
    void ClickRecorderButton(lang::Recorder recorder) override;
    bool CtrlKeyDown() override;
    void SignalTone() override;

    // lang::RunHost
    std::string RunButtonCaption() override;
    void SetRunButtonCaption(const std::string& caption) override;
    void EnableRunTimer() override;
    void DisableRunTimer() override;
    void SetRunTimerInterval(int milliseconds) override;
    void DeselectAllDisplayLines() override;
    const std::vector<std::string>& ProgramText() override { return program_; }

signals:
    void StatusText(const QString& text);
    void RecorderClickRequested(lang::Recorder recorder);
    void VoltageRangeReapplyRequested();

private:
    void CheckBox2pClick(bool checked);

    RunPage& page_;
    QListWidget& list_;
    const std::vector<std::string>& program_;
    lang::RunControl control_;
};

} // namespace editor
