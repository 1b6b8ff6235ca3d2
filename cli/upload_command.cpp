// trovela --upload PORT [--yes]: the firmware upload of the start page without a window.
#include "commands.h"

#include "device/arduino_upload.h"
#include "device/detection.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace cli {
namespace {

// Log lines and the connect results go to stdout, status texts and questions to stderr.
class TerminalUploadUi : public device::UploadUi {
public:
    TerminalUploadUi(std::string port, bool yes) : port_(std::move(port)), yes_(yes) {}

    bool Confirm(const std::string& text) override {
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        std::fprintf(stderr, "%s\n", shown.c_str());
        if (yes_) return true;
        std::fputs("Hochladen? [j/N] ", stderr);
        std::string answer;
        std::getline(std::cin, answer);
        return !answer.empty() && (answer[0] == 'j' || answer[0] == 'J');
    }
    void Inform(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    void ClearLog() override {}
    void Log(const std::string& line) override {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    void Status(const std::string& text) override {
        std::fprintf(stderr, "Status: %s\n", text.c_str());
    }
    void Repaint() override {}
    bool CtrlKeyDown() override { return false; }
    void Connect() override {
        const auto result = device::ConnectProcedure(port_, false, [](const std::string& text) {
            std::fprintf(stderr, "%s\n", text.c_str());
        });
        Log(result.message);
    }
    void ShowIoPage() override {}

private:
    std::string port_;
    bool yes_;
};

} // namespace

int UploadCommand(const Arguments& args) {
    std::string port;
    bool yes = false;
    for (const std::string& arg : args) {
        if (arg == "--yes") {
            yes = true;
        } else if (port.empty() && !arg.empty() && arg[0] != '-') {
            port = arg;
        } else {
            port.clear();
            break;
        }
    }
    if (port.empty()) {
        std::fputs("Aufruf: trovela --upload PORT [--yes]\n", stderr);
        return 2;
    }
    device::ReadSettings();
    // A port that is missing, busy or not ours is said before the question, not after it.
    if (device::OpenPort(port) == 0) {
        std::fprintf(stderr, "Status: %s\n", device::PortErrorStatus(port).c_str());
        return 1;
    }
    device::ClosePort();
    TerminalUploadUi ui(port, yes);
    const bool uploaded = device::UploadFirmware(port, ui);
    device::ClosePort();
    return uploaded ? 0 : 1;
}

} // namespace cli
