#include "window_upload_ui.h"

#include "start_page.h"

#include "ui/dialogs.h"
#include "ui/key_state.h"

#include <QStatusBar>

namespace app {

WindowUploadUi::WindowUploadUi(StartPage* startPage, QStatusBar* statusBar,
                               std::function<void()> connect, std::function<void()> showIoPage)
    : startPage_(startPage), statusBar_(statusBar), connect_(std::move(connect)),
      showIoPage_(std::move(showIoPage)) {}

bool WindowUploadUi::Confirm(const std::string& text) {
    // The warning separates its lines by CR, which a Qt message box does not break at.
    QString shown = QString::fromStdString(text);
    shown.replace('\r', '\n');
    return ui::CurrentDialogs().Confirm("Trovela", shown);
}

void WindowUploadUi::Inform(const std::string& text) {
    ui::CurrentDialogs().Information("Trovela", QString::fromStdString(text));
}

void WindowUploadUi::ClearLog() {
    startPage_->dmemo.clear();
}

void WindowUploadUi::Log(const std::string& line) {
    startPage_->dmemo.append(QString::fromStdString(line));
}

void WindowUploadUi::Status(const std::string& text) {
    statusBar_->showMessage(QString::fromStdString(text));
}

// Only the status bar is painted: running the event loop here would let the polling timer
// send its queries into the bootloader on the open port.
void WindowUploadUi::Repaint() {
    statusBar_->repaint();
}

bool WindowUploadUi::CtrlKeyDown() {
    return ui::CtrlKeyDown();
}

void WindowUploadUi::Connect() {
    connect_();
}

void WindowUploadUi::ShowIoPage() {
    showIoPage_();
}

} // namespace app
