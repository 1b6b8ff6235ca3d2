#include "detection.h"

#include "facade.h"
#include "serial_port.h"
#include "settings.h"

namespace device {
namespace {

constexpr std::uint8_t kIdentifySketch = 13;
constexpr std::uint8_t kIdentifyInterface = 1;

} // namespace

std::string DetectInterface() {
    std::string name = "Simulation";
    if (!IsConnected()) return name;
    if (ReadInputs() < 0) return name;
    name = "Arduino mit Quintrel-Script";

    // Time-outs here leave the connection up: older interfaces simply do not know these bytes.
    SendByte(kIdentifySketch);
    int reply = ReceiveByte();
    if (reply == 3) return name;
    if (reply == 2) name = "DigiSpark mit Quintrel-Script";

    SendByte(kIdentifyInterface);
    reply = ReceiveByte();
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

ConnectResult ConnectProcedure(const std::string& port, bool ctrl,
                               const std::function<void(const std::string&)>& showMessage) {
    ConnectResult result;
    result.message = " Keine Verbindung.";

    int opened = 0;
    if (ctrl) {
        if (showMessage) showMessage(port + ":19200,8,N,2");
        opened = OpenPortWith(port, 19200, 8, 2);
    } else {
        opened = OpenPort(port);
    }
    FlushInput();
    ReadInputs();
    bool connected = IsConnected();
    if (opened > 0 && connected)
        result.message = " Hardware an " + port + " verhält sich wie ein " + DetectInterface();

    if (!connected) {
        // A Pi Pico running the interface answers only while DTR is raised.
        opened = OpenPortWith(port, 9600, 8, 1);
        SetDTR(true);
        ReadInputs();
        connected = IsConnected();
        if (opened > 0 && connected)
            result.message =
                " Hardware an " + port + " verhält sich wie ein Pi Pico RP2040 als Quintrel!";
    }
    if (opened > 0 && !connected)
        result.message = " Hardware an " + port + " nicht erkannt, nur Simulationswerte.";
    if (!connected) ClosePort();
    // Detection itself may have lost an interface that stopped answering; report the truth.
    result.connected = IsConnected();
    return result;
}

} // namespace device
