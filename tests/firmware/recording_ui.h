/*
 * Replaces the window during an upload: the question gets a preset answer, and shown texts are
 * kept in order for the test to read afterwards. Connect runs the real connect procedure on the
 * given port and keeps its message, so an empty connects list means that no connection was tried.
 */
#pragma once
// The upload's side of the window, scripted: answers the dialog, holds Ctrl on request and
// writes down everything shown.
#include "device/arduino_upload.h"
#include "device/detection.h"

#include <string>
#include <vector>

class RecordingUi : public device::UploadUi {
public:
    explicit RecordingUi(std::string port) : port_(std::move(port)) {}

    bool Confirm(const std::string& text) override {
        dialogs.push_back(text);
        return answer;
    }
    void Inform(const std::string& text) override { messageBoxes.push_back(text); }
    // Only the log is cleared; statuses keep everything since construction.
    void ClearLog() override { log.clear(); }
    void Log(const std::string& line) override { log.push_back(line); }
    void Status(const std::string& text) override { statuses.push_back(text); }
    void Repaint() override { ++repaints; }
    bool CtrlKeyDown() override { return ctrl; }
    void Connect() override {
        const auto result = device::ConnectProcedure(port_, false, nullptr);
        connects.push_back(result.message);
    }
    void ShowIoPage() override { ++ioPageShown; }

    bool answer = true;
    bool ctrl = false;
    std::vector<std::string> dialogs, messageBoxes, log, statuses, connects;
    int repaints = 0;
    int ioPageShown = 0;

private:
    std::string port_;
};
