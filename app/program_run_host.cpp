/*
 * Turns the interpreter's requests into calls on the program page, the run timer and the status
 * bar, converting between std::string and QString as UTF-8 on the way. The three pointers are
 * borrowed: nothing here deletes them, and they must stay valid as long as the host is used.
 */
#include "program_run_host.h"

#include "timer_enabled.h"

#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "lang/signal_tone.h"
#include "ui/key_state.h"

#include <QAbstractButton>
#include <QStatusBar>

namespace app {

ProgramRunHost::ProgramRunHost(editor::ProgramPage* page, QTimer* timerRun, QStatusBar* statusBar)
    : page_(page), timerRun_(timerRun), statusBar_(statusBar) {}

void ProgramRunHost::AddOutputLine(const std::string& line) {
    page_->TabSheetRUN->Memo1p->appendPlainText(QString::fromStdString(line));
}

void ProgramRunHost::ClearOutput() {
    page_->TabSheetRUN->Memo1p->clear();
}

void ProgramRunHost::SetStatusText(const std::string& text) {
    // Without a timeout the message stays until another replaces it or it is cleared.
    statusBar_->showMessage(QString::fromStdString(text));
}

void ProgramRunHost::SelectDisplayLine(int index) {
    // item() returns null for an index outside the list, so such a line is ignored.
    if (QListWidgetItem* item = page_->ListBox1p->item(index)) {
        item->setSelected(true);
        page_->ListBox1p->scrollToItem(item);
    }
}

void ProgramRunHost::DeselectDisplayLine(int index) {
    if (QListWidgetItem* item = page_->ListBox1p->item(index)) item->setSelected(false);
}

void ProgramRunHost::ClickRecorderButton(lang::Recorder recorder) {
    // The enum value is the array index, so it must lie within 0 to 2 and follow the order of the
    // buttons.
    if (QAbstractButton* button = recorderButtons[static_cast<std::size_t>(recorder)])
        button->click();
}

bool ProgramRunHost::CtrlKeyDown() {
    return ui::CtrlKeyDown();
}

void ProgramRunHost::SignalTone() {
    lang::PlaySignalTone();
}

std::string ProgramRunHost::RunButtonCaption() {
    return page_->TabSheetRUN->ButtonRUN->text().toStdString();
}

void ProgramRunHost::SetRunButtonCaption(const std::string& caption) {
    page_->TabSheetRUN->ButtonRUN->setText(QString::fromStdString(caption));
}

void ProgramRunHost::EnableRunTimer() {
    SetTimerEnabled(timerRun_, true);
}

void ProgramRunHost::DisableRunTimer() {
    timerRun_->stop();
}

void ProgramRunHost::SetRunTimerInterval(int milliseconds) {
    // Qt restarts the countdown if the timer is running; a stopped timer only stores the interval.
    timerRun_->setInterval(milliseconds);
}

void ProgramRunHost::DeselectAllDisplayLines() {
    page_->ListBox1p->clearSelection();
}

const std::vector<std::string>& ProgramRunHost::ProgramText() {
    return page_->ProgramText();
}

} // namespace app
