#include "arduino_upload.h"

#include "clock.h"
#include "firmware_image.h"
#include "firmware_pages.h"
#include "port_access.h"
#include "serial_port.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace device {
namespace {

// STK500 version 1 (AVR061), the part the Uno's bootloader speaks.
constexpr std::uint8_t Cmnd_STK_GET_SYNC = 0x30;
constexpr std::uint8_t Cmnd_STK_SET_DEVICE = 0x42;
constexpr std::uint8_t Cmnd_STK_ENTER_PROGMODE = 0x50;
constexpr std::uint8_t Cmnd_STK_LEAVE_PROGMODE = 0x51;
constexpr std::uint8_t Cmnd_STK_LOAD_ADDRESS = 0x55;
constexpr std::uint8_t Cmnd_STK_PROG_PAGE = 0x64;
constexpr std::uint8_t Cmnd_STK_READ_PAGE = 0x74;
constexpr std::uint8_t Cmnd_STK_READ_SIGN = 0x75;
constexpr std::uint8_t Sync_CRC_EOP = 0x20;
constexpr std::uint8_t Resp_STK_INSYNC = 0x14;
constexpr std::uint8_t Resp_STK_OK = 0x10;
constexpr std::uint8_t kMemoryFlash = 'F';

// The Uno's bootloader (optiboot) listens at 115200 baud, the older one most Nano clones carry
// (ATmegaBOOT) at 57600. Each gets a reset and half of the attempts.
struct Bootloader {
    int baud;
    const char* found;      // logged once it answers
    const char* recognised; // status once the signature matched
};
constexpr Bootloader kBootloaders[] = {
    {115200, "Bootloader antwortet mit 115200 Baud (Optiboot, Arduino Uno R3).",
     "Arduino Uno R3 erkannt"},
    {57600, "Bootloader antwortet mit 57600 Baud (ATmegaBOOT, z. B. Arduino Nano).",
     "Arduino Nano (ATmegaBOOT) erkannt"},
};
constexpr int kSyncAttempts = 20;
constexpr int kSyncAttemptsEach = kSyncAttempts / std::size(kBootloaders);
constexpr std::uint8_t kSignature[3] = {0x1E, 0x95, 0x0F}; // ATmega328P
constexpr unsigned kPageReplyTimeoutMs = 500;

constexpr std::uint8_t kDeviceParameters[20] = {
    0x86, 0,    0,    1,    1,    1,    1,    3,    0xFF, 0xFF,
    0xFF, 0xFF, 0x00, 0x80, 0x04, 0x00, 0x00, 0x00, 0x80, 0x00,
};

// A command goes out as one unit with its data and end byte: a USB serial device has only a
// handful of write buffers, and every write takes one.
void Send(std::initializer_list<std::uint8_t> bytes) {
    SendBytes(std::span(bytes.begin(), bytes.size()));
}

// Every answer starts with "in sync" and ends with "OK".
bool Acknowledged() {
    const int insync = ReceiveByte();
    const int ok = ReceiveByte();
    return insync == Resp_STK_INSYNC && ok == Resp_STK_OK;
}

bool LoadAddress(std::size_t page) {
    const std::size_t word = page * kFlashPageSize / 2;
    Send({Cmnd_STK_LOAD_ADDRESS, static_cast<std::uint8_t>(word & 0xFF),
          static_cast<std::uint8_t>(word >> 8), Sync_CRC_EOP});
    return Acknowledged();
}

bool ProgramPage(const FlashPage& page) {
    std::vector<std::uint8_t> unit = {Cmnd_STK_PROG_PAGE, 0x00,
                                      static_cast<std::uint8_t>(kFlashPageSize), kMemoryFlash};
    unit.insert(unit.end(), page.begin(), page.end());
    unit.push_back(Sync_CRC_EOP);
    SendBytes(unit);
    return Acknowledged();
}

// The whole reply of a page read comes in one read with a deadline: "in sync", the page, "OK".
bool PageReadsBack(const FlashPage& page) {
    Send({Cmnd_STK_READ_PAGE, 0x00, static_cast<std::uint8_t>(kFlashPageSize), kMemoryFlash,
          Sync_CRC_EOP});
    std::uint8_t reply[kFlashPageSize + 2] = {};
    const std::size_t got = ReceiveBytes(reply, sizeof reply, kPageReplyTimeoutMs);
    if (got != sizeof reply) return false;
    if (reply[0] != Resp_STK_INSYNC || reply[sizeof reply - 1] != Resp_STK_OK) return false;
    for (std::size_t i = 0; i < kFlashPageSize; ++i)
        if (reply[i + 1] != page[i]) return false;
    return true;
}

class Upload {
public:
    Upload(const std::string& port, UploadUi& ui) : port_(port), ui_(ui) {}

    bool Run(const std::vector<FlashPage>& pages) {
        if (!Open() || !FindBootloader() || !CheckSignature() || !EnterProgramming()) return false;
        if (!WritePages(pages) || !VerifyPages(pages)) return false;
        Send({Cmnd_STK_LEAVE_PROGMODE, Sync_CRC_EOP});
        // Its answer does not matter, but waiting for it makes sure the command has reached
        // the board before the port closes: not every port lets its last bytes out first.
        Acknowledged();
        ClosePort();
        StatusAndLog("Übertragung beendet. Arduino als Interface bereit.");
        return true;
    }

private:
    void LogStep(const std::string& line) {
        ui_.Log(line);
        ui_.Repaint();
    }
    void StatusAndLog(const std::string& text) {
        ui_.Status(text);
        LogStep(text);
    }
    // A board that went away (a cable pulled) refused nothing: naming the reply that did not
    // come would send the user looking for the wrong fault.
    bool Fail(const std::string& text) {
        const bool lost = TakeConnectionLost();
        ClosePort();
        StatusAndLog(lost ? "Verbindung zum Arduino während des Hochladens verloren (Kabel "
                            "gezogen?). Abbruch."
                          : text);
        return false;
    }

    bool Open() {
        ui_.ClearLog();
        ui_.Status("Schnittstelle " + port_ + " wird geöffnet...");
        ui_.Repaint();
        SleepMilliseconds(100);
        if (ui_.CtrlKeyDown()) ui_.Inform(port_);
        if (OpenPortWith(port_, kBootloaders[0].baud, 8, 1) == 0) {
            ui_.Status(PortErrorStatus(port_));
            return false;
        }
        LogStep("Schnittstelle geöffnet.");
        Reset();
        return true;
    }

    void Reset() {
        LogStep("Arduino Reset");
        // A pseudo-terminal or an adapter without modem lines refuses these; the bootloader
        // may still be reached through a reset by hand, so this is not fatal.
        SetDTR(false);
        SetRTS(false);
        SleepMilliseconds(250);
        SetDTR(true);
        SetRTS(true);
        SleepMilliseconds(50);
        LogStep("Reset OK, Synchronisation...");
    }

    // Each bootloader's speed in turn, the port reopened and the board reset for the next;
    // the count of attempts left runs on across them.
    bool FindBootloader() {
        int left = kSyncAttempts;
        for (const Bootloader& loader : kBootloaders) {
            if (&loader != &kBootloaders[0]) {
                LogStep("Versuch mit " + std::to_string(loader.baud) + " Baud.");
                if (OpenPortWith(port_, loader.baud, 8, 1) == 0) {
                    ui_.Status(PortErrorStatus(port_));
                    return false;
                }
                Reset();
            }
            if (Synchronise(left, left - kSyncAttemptsEach)) {
                LogStep(loader.found);
                LogStep("Sychronisiert.");
                bootloader_ = &loader;
                return true;
            }
        }
        return Fail("Synchronisation gescheitert. Abbruch.");
    }

    // One byte per attempt: the attempt after the first answered one reads the answer's "OK".
    bool Synchronise(int& left, int until) {
        int reply = -1;
        do {
            Send({Cmnd_STK_GET_SYNC, Sync_CRC_EOP});
            reply = ReceiveByte();
            --left;
            ui_.Status("Versuche Synchronisation...(" + std::to_string(left) + ")");
            ui_.Repaint();
        } while (reply != Resp_STK_OK && left > until);
        if (reply != Resp_STK_OK) return false;
        ReceiveByte();
        ReceiveByte();
        return true;
    }

    bool CheckSignature() {
        Send({Cmnd_STK_READ_SIGN, Sync_CRC_EOP});
        ReceiveByte(); // "in sync"
        for (const std::uint8_t expected : kSignature) {
            if (ReceiveByte() != expected) {
                ui_.Status("Falsche Hardware.");
                ClosePort();
                return false;
            }
        }
        FlushInput(); // the closing "OK"
        StatusAndLog(bootloader_->recognised);
        return true;
    }

    bool EnterProgramming() {
        std::vector<std::uint8_t> unit = {Cmnd_STK_SET_DEVICE};
        unit.insert(unit.end(), std::begin(kDeviceParameters), std::end(kDeviceParameters));
        unit.push_back(Sync_CRC_EOP);
        SendBytes(unit);
        // The bootloader ignores the parameters; going on without them is what it expects.
        LogStep(std::string("Initialisierung  ") + (Acknowledged() ? "erfolgt" : "gescheitert."));

        Send({Cmnd_STK_ENTER_PROGMODE, Sync_CRC_EOP});
        ReceiveByte();
        if (ReceiveByte() != Resp_STK_OK) {
            ui_.Status("Programmier-Modus-Fehler.");
            ClosePort();
            return false;
        }
        LogStep("Programmier-Modus eingeschaltet.");
        return true;
    }

    static std::string PageName(std::size_t index, std::size_t count) {
        return "Seite " + std::to_string(index + 1) + " von " + std::to_string(count);
    }

    bool WritePages(const std::vector<FlashPage>& pages) {
        StatusAndLog("Übertragung...");
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string page = PageName(p, pages.size());
            if (!LoadAddress(p))
                return Fail("Übertragung gescheitert: Adresse für " + page +
                            " nicht bestätigt. Abbruch.");
            if (!ProgramPage(pages[p]))
                return Fail("Übertragung gescheitert: " + page + " nicht bestätigt. Abbruch.");
        }
        return true;
    }

    // Every page acknowledged is not yet every page written: read the flash back.
    bool VerifyPages(const std::vector<FlashPage>& pages) {
        StatusAndLog("Prüfung...");
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::string page = PageName(p, pages.size());
            if (!LoadAddress(p))
                return Fail("Prüfung gescheitert: Adresse für " + page +
                            " nicht bestätigt. Abbruch.");
            if (!PageReadsBack(pages[p]))
                return Fail("Prüfung gescheitert: " + page +
                            " stimmt nicht mit dem Sketch überein. Abbruch.");
        }
        LogStep("Prüfung erfolgreich.");
        return true;
    }

    const std::string port_;
    UploadUi& ui_;
    const Bootloader* bootloader_ = &kBootloaders[0];
};

} // namespace

std::string UploadWarning(const std::string& port) {
    return "Fertigen Sketch 'Arduino als Quintrel' hochladen, um Messungen mit Trovela "
           "durchführen zu können. \r\rAn der gewählten Schnittstelle " +
           port +
           " muss ein\rArduino UNO R3 angeschlossen sein.\r\r\rDas Hochladen erfolgt "
           "auf eigenes Risiko!";
}

std::string PortErrorStatus(const std::string& port) {
    const std::string cause = OpenFailureCause(port, LastOpenError());
    return "Schnittstellen-Fehler!" + (cause.empty() ? cause : " " + cause);
}

bool UploadFirmware(const std::string& port, UploadUi& ui) {
    return UploadFirmware(port, ui, FirmwareImage());
}

bool UploadFirmware(const std::string& given, UploadUi& ui, std::span<const char* const> image) {
    const std::string port = PortNameUnderDev(given);
    if (!ui.Confirm(UploadWarning(port))) return false;
    const auto pages = FlashPages(image);
    if (!pages || pages->empty()) {
        // Written anyway, such an image would leave the board half programmed or overwrite
        // its bootloader.
        ui.Status("Sketch ungültig oder zu groß. Abbruch.");
        return false;
    }
    if (!Upload(port, ui).Run(*pages)) return false;
    if (!ui.CtrlKeyDown()) {
        // The board restarts into the new firmware; the attempts give it time to come up.
        for (int i = 0; i < 3; ++i) {
            ui.Connect();
            SleepMilliseconds(100);
        }
        ui.ShowIoPage();
    }
    return true;
}

} // namespace device
