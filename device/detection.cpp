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

// A Uno resets when the port opens, and its bootloader swallows what comes in its first
// second; it starts the firmware about a second after the last byte it received. A query
// that met it is asked again once that second has passed, and not before: every byte sent
// to the bootloader earlier would keep it listening.
constexpr std::chrono::milliseconds kBootloaderPatience{1200};

// The din query of a connect attempt; true when the interface answered. The first query is
// asked on the layer, as a failed one through the facade would close the port.
bool AnswersInputQuery() {
    const auto asked = LineClock::now();
    if (QueryByte(CurrentSettings().din) >= 0) {
        SetConnected(true);
        return true;
    }
    if (PortReady() == 0) return false; // hung up: nothing more to wait for
    const auto waited = LineClock::now() - asked;
    if (waited < kBootloaderPatience)
        PauseLine(
            std::chrono::duration_cast<std::chrono::milliseconds>(kBootloaderPatience - waited));
    ReadInputs();
    return IsConnected();
}

} // namespace

std::string DetectInterface() {
    std::string name = "Simulation";
    if (!IsConnected()) return name;
    if (ReadInputs() < 0) return name;
    name = "Arduino mit Quintrel-Script";

    // Time-outs here leave the connection up: older interfaces simply do not know these
    // bytes. A hang-up does not: the layer has dropped the connection, and "Simulation" says so.
    int reply = QueryByte(kIdentifySketch);
    if (!IsConnected()) return "Simulation";
    if (reply == 3) return name;
    if (reply == 2) name = "DigiSpark mit Quintrel-Script";

    reply = QueryByte(kIdentifyInterface);
    if (!IsConnected()) return "Simulation";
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
    return name;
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
    bool connected = opened > 0 && AnswersInputQuery();
    if (connected) {
        const std::string name = DetectInterface();
        // An interface that answered once and then fell silent or hung up is not there.
        connected = IsConnected();
        if (connected) result.message = " Hardware an " + port + " verhält sich wie ein " + name;
    } else {
        // A Pi Pico running the interface answers only while DTR is raised.
        opened = OpenPortWith(port, 9600, 8, 1);
        SetDTR(true);
        ReadInputs();
        connected = IsConnected();
        if (opened > 0 && connected)
            result.message =
                " Hardware an " + port + " verhält sich wie ein Pi Pico RP2040 als Quintrel!";
    }
    if (opened == 0)
        result.message = OpenFailureText(port, LastOpenError());
    else if (!connected)
        result.message = " Hardware an " + port + " nicht erkannt, nur Simulationswerte.";
    if (!connected) ClosePort();
    result.connected = connected;
    return result;
}

} // namespace device
