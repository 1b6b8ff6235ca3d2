#include "detection.h"

#include "facade.h"
#include "port_access.h"
#include "serial_port.h"
#include "serial_transport.h"
#include "settings.h"

namespace device {
namespace {

constexpr std::uint8_t kIdentifySketch = 13;
constexpr std::uint8_t kIdentifyInterface = 1;

// A Uno resets when the port opens. Its factory bootloader flashes the LED, listens for a
// second and only then starts the firmware: about 1.5 s after the open, and later on a slow
// board. The first attempt therefore keeps asking, in short questions, until a board that
// starts answering up to 2.5 s after the open has been asked once more; a reply that comes
// late still counts. A bootloader at another speed sees the questions as noise.
constexpr unsigned kQuestionWaitMs = 100;
constexpr int kBootQuestions = 26;
// A Pi Pico answers as soon as DTR is up; a few questions leave the whole connect of a silent
// port under 3 s.
constexpr int kDtrQuestions = 3;
// An interface speaks only when asked: what a port sends in this time unasked is some other
// program's output.
constexpr unsigned kListenMs = 50;
// Once a board has answered, it must stay quiet long enough for a sketch that prints a line
// every few hundred milliseconds (delay(100) to delay(500)) to show its next line. Only boards
// that answered pay it, so a silent port still gives up within 3 s.
constexpr unsigned kQuietAfterRepliesMs = 600;

// True when a byte arrives within ms without a question.
bool SpeaksUnasked(unsigned ms) {
    std::uint8_t byte = 0;
    return ReceiveBytes(&byte, 1, ms) == 1;
}

// Up to count din questions of kQuestionWaitMs each; true when something answered, which sets
// the connected flag. Stops at once when the port has hung up.
bool AnswersInputQuestions(int count) {
    const std::uint8_t din = CurrentSettings().din;
    for (int i = 0; i < count && PortReady() != 0; ++i) {
        if (!SendBytes({&din, 1})) return false;
        std::uint8_t reply = 0;
        if (ReceiveBytes(&reply, 1, kQuestionWaitMs) == 1) {
            SetConnected(true);
            return true;
        }
    }
    return false;
}

// Bytes left from the replies are gone; true when nothing more comes unasked for a while.
bool StaysQuiet() {
    FlushInput();
    return !SpeaksUnasked(kQuietAfterRepliesMs);
}

struct Identity {
    std::string name;
    // The sketch query was answered as an interface can: 3 or 2 from the sketches, 0 or
    // nothing from the older interfaces that do not know it. Anything else is some other
    // program's output that happened to arrive.
    bool plausible = true;
};

Identity Identify() {
    Identity id{"Simulation"};
    if (!IsConnected()) return id;
    if (ReadInputs() < 0) return id;
    id.name = "Arduino mit Quintrel-Script";

    // Time-outs here leave the connection up: older interfaces simply do not know these
    // bytes. A hang-up does not: the layer has dropped the connection, and "Simulation" says so.
    int reply = QueryByte(kIdentifySketch);
    if (!IsConnected()) return {"Simulation"};
    id.plausible = reply <= 0 || reply == 2 || reply == 3;
    if (reply == 3) return id;
    if (reply == 2) id.name = "DigiSpark mit Quintrel-Script";
    std::string& name = id.name;

    reply = QueryByte(kIdentifyInterface);
    if (!IsConnected()) return {"Simulation"};
    Settings& settings = CurrentSettings();
    if (reply == 10) {
        name = "SIOS-Interface";
        settings.adc1 = 48;
        settings.adc2 = 49;
    } else if (reply == 20) {
        name = "C-Control";
    } else if (reply >= 200 && reply <= 209) {
        name = "Quintrel";
        settings.adc1 = 60;
        settings.adc2 = 58;
    }
    return id;
}

} // namespace

std::string DetectInterface() {
    return Identify().name;
}

std::string SetupHint(const std::string& port, bool commandLine) {
    if (commandLine) return "Einrichten mit „trovela --upload " + port + "“.";
    return "Auf der Startseite „Arduino Uno R3 einmalig einrichten“ wählen.";
}

std::string UnaskedDataText(const std::string& port, bool commandLine) {
    return " Hardware an " + port + " sendet von sich aus Daten: keine Trovela-Firmware? " +
           SetupHint(port, commandLine);
}

ConnectResult ConnectProcedure(const std::string& given, bool ctrl,
                               const std::function<void(const std::string&)>& showMessage) {
    const std::string port = PortNameUnderDev(given);
    ConnectResult result;
    int opened = 0;
    if (ctrl) {
        if (showMessage) showMessage(port + ":19200,8,N,2");
        opened = OpenPortWith(port, 19200, 8, 2);
    } else {
        opened = OpenPort(port);
    }
    bool unasked = opened > 0 && SpeaksUnasked(kListenMs);
    bool connected = opened > 0 && !unasked && AnswersInputQuestions(kBootQuestions);
    if (connected) {
        const Settings before = CurrentSettings();
        const Identity id = Identify();
        // An interface that answered once and then fell silent or hung up is not there; one
        // that answers oddly or goes on talking after its last reply is some other sketch.
        unasked = IsConnected() && (!id.plausible || !StaysQuiet());
        connected = IsConnected() && !unasked;
        if (connected) result.message = " Hardware an " + port + " verhält sich wie ein " + id.name;
        // A board that is refused leaves the command bytes as they were.
        if (!connected) CurrentSettings() = before;
    } else if (!unasked) {
        // A Pi Pico running the interface answers only while DTR is raised.
        opened = OpenPortWith(port, 9600, 8, 1);
        SetDTR(true);
        connected = opened > 0 && AnswersInputQuestions(kDtrQuestions);
        unasked = connected && !StaysQuiet();
        connected = connected && !unasked && IsConnected();
        if (connected)
            result.message =
                " Hardware an " + port + " verhält sich wie ein Pi Pico RP2040 als Quintrel!";
    }
    result.talksUnasked = unasked;
    if (unasked)
        result.message = UnaskedDataText(port, false);
    else if (opened == 0)
        result.message = OpenFailureText(port, LastOpenError());
    else if (!connected) {
        result.unanswered = true;
        result.message = " Hardware an " + port + " nicht erkannt, nur Simulationswerte.";
    }
    if (!connected) {
        ClosePort();
        SetConnected(false);
    }
    result.connected = connected;
    return result;
}

} // namespace device
