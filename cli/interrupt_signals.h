#pragma once
// Ctrl+C, a service manager's stop and a closed terminal (SIGHUP) end a headless command
// gently instead of killing it: the command checks Interrupted() between its steps and
// finishes its work (outputs to 0, samples written) before it exits.
#include <csignal>

namespace cli {

// While one lives, SIGINT, SIGTERM and SIGHUP only raise the flag; the old handlers come back
// when it goes; one that was ignored when it came (nohup) stays ignored. No SA_RESTART, so that a
// sleep between two steps ends at once.
class InterruptSignals {
public:
    InterruptSignals();
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

private:
    struct sigaction saved_[3]{};
};

// True once one of the signals came while an InterruptSignals lived.
bool Interrupted();

} // namespace cli
