#pragma once
// Writing the interface firmware into an Arduino Uno or Nano through its bootloader (STK500
// version 1, at 115200 baud for the Uno's, else at 57600 for the older one), then connecting
// to the freshly programmed board. The window's button and `trovela --upload` run the same
// procedure; each supplies the steps that belong to it.
#include <span>
#include <string>

namespace device {

class UploadUi {
public:
    virtual ~UploadUi() = default;
    // The warning with OK and Cancel; true for OK.
    virtual bool Confirm(const std::string& text) = 0;
    // A message box that waits until it is closed.
    virtual void Inform(const std::string& text) = 0;
    virtual void ClearLog() = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void Status(const std::string& text) = 0;
    // Lets the window process pending events, so log and status bar stay current.
    virtual void Repaint() = 0;
    virtual bool CtrlKeyDown() = 0;
    // The connect procedure of "Seriell &verbinden" on the upload's port.
    virtual void Connect() = 0;
    virtual void ShowIoPage() = 0;
};

// The text of the warning before an upload to port; lines are separated by CR.
std::string UploadWarning(const std::string& port);

// "Schnittstellen-Fehler!" and why the last OpenPortWith of port failed.
std::string PortErrorStatus(const std::string& port);

// Uploads the embedded firmware. True when every page was written and read back unchanged;
// false on Cancel and on every failure, which the status text names. The port is closed
// at the end of every path, before the connect procedure runs.
bool UploadFirmware(const std::string& port, UploadUi& ui);
// The same with another image (Intel HEX lines).
bool UploadFirmware(const std::string& port, UploadUi& ui, std::span<const char* const> image);

} // namespace device
