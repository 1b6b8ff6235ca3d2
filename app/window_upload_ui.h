#pragma once
// The firmware upload as the start page runs it: dialogs through the seam, the log in the
// start page's dmemo, progress in the status bar, and the connect button at the end.
#include "device/arduino_upload.h"

#include <functional>

class QStatusBar;

namespace app {

class StartPage;

class WindowUploadUi : public device::UploadUi {
public:
    WindowUploadUi(StartPage* startPage, QStatusBar* statusBar, std::function<void()> connect,
                   std::function<void()> showIoPage);

    bool Confirm(const std::string& text) override;
    void Inform(const std::string& text) override;
    void ClearLog() override;
    void Log(const std::string& line) override;
    void Status(const std::string& text) override;
    void Repaint() override;
    bool CtrlKeyDown() override;
    void Connect() override;
    void ShowIoPage() override;

private:
    StartPage* startPage_;
    QStatusBar* statusBar_;
    std::function<void()> connect_;
    std::function<void()> showIoPage_;
};

} // namespace app
