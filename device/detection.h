#pragma once
// Identifying the interface on the open port, and the connect procedure behind
// "Seriell &verbinden" without its window steps.
#include <functional>
#include <string>

namespace device {

// One of "Simulation", "Arduino mit Quintrel-Script", "DigiSpark mit Quintrel-Script",
// "SIOS-Interface", "C-Control", "Quintrel". May change adc1/adc2.
std::string DetectInterface();

struct ConnectResult {
    bool connected = false;
    std::string message;       // the status text, with its leading blank
    bool talksUnasked = false; // the port sends data nobody asked for: not our firmware
    bool unanswered = false;   // the port opened, but no interface answered
};

// How the board at port gets its firmware: in the window, or on the command line.
std::string SetupHint(const std::string& port, bool commandLine);
// The message for a port that talks unasked: what to do in the window, or on the command line.
std::string UnaskedDataText(const std::string& port, bool commandLine);

// Steps 2 to 10 of the connect procedure. ctrl: the Ctrl key was held at the click;
// showMessage is called with port + ":19200,8,N,2" before the 19200 baud attempt.
ConnectResult ConnectProcedure(const std::string& port, bool ctrl,
                               const std::function<void(const std::string&)>& showMessage);

} // namespace device
