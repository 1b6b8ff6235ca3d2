// trovela --run: a program file run without a window, driven as the run page drives it.
#include "commands.h"
#include "interrupt_signals.h"
#include "lab_option.h"
#include "option_value.h"
#include "output_file.h"
#include "virtual_clock.h"

#include "device/clock.h"
#include "device/detection.h"
#include "device/file_error_text.h"
#include "device/lcd.h"
#include "device/safe_file.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "editor/program_file.h"
#include "lang/run_control.h"
#include "port_connection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace cli {
namespace {

struct RunOptions {
    std::string file;
    int delay = lang::DelaySteps[lang::kDefaultSliderPosition];
    bool virtualClock = false;
    std::optional<long long> maxSteps;
    std::string port;
    LabChoice lab;
    std::string lcd;
};

template <typename Number>
bool ParseNonNegative(const std::string& text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() && value >= 0;
}

// False with a message on stderr when the arguments are not a valid call.
bool ParseRunArguments(const Arguments& args, RunOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--virtual-clock") {
            options.virtualClock = true;
        } else if (arg == "--delay" && hasValue) {
            if (!ParseNonNegative(args[++i], options.delay)) {
                std::fprintf(stderr, "--delay: keine gültige Zahl: %s\n", args[i].c_str());
                return false;
            }
        } else if (arg == "--max-steps" && hasValue) {
            long long steps = 0;
            if (!ParseNonNegative(args[++i], steps)) {
                std::fprintf(stderr, "--max-steps: keine gültige Zahl: %s\n", args[i].c_str());
                return false;
            }
            options.maxSteps = steps;
        } else if (arg == "--port" && hasValue) {
            options.port = args[++i];
            if (!NonEmptyValue(arg, options.port)) return false;
        } else if (bool lab = false; !ParseLabOption(args, i, options.lab, lab)) {
            return false;
        } else if (lab) {
            continue;
        } else if (arg == "--lcd" && hasValue) {
            options.lcd = args[++i];
            if (!NonEmptyValue(arg, options.lcd)) return false;
        } else if (!arg.starts_with("--") && options.file.empty()) {
            options.file = arg;
        } else {
            std::fprintf(stderr, "--run: unerwartetes Argument: %s\n", arg.c_str());
            return false;
        }
    }
    if (options.file.empty()) {
        std::fputs("--run: keine Programmdatei angegeben\n", stderr);
        return false;
    }
    return CheckLabChoice(options.lab);
}

// The run page without widgets: output lines go to stdout as they are added, nothing else
// does; there is no key to press, no recorder to start and no speaker.
class HeadlessRunHost : public lang::RunHost {
public:
    explicit HeadlessRunHost(std::vector<std::string> program) : program_(std::move(program)) {}

    void AddOutputLine(const std::string& line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void ClearOutput() override {}
    void SetStatusText(const std::string&) override {}
    void SelectDisplayLine(int) override {}
    void DeselectDisplayLine(int) override {}
    void ClickRecorderButton(lang::Recorder) override {}
    bool CtrlKeyDown() override { return false; }
    void SignalTone() override {}

    std::string RunButtonCaption() override { return caption_; }
    void SetRunButtonCaption(const std::string& caption) override { caption_ = caption; }
    void EnableRunTimer() override { timerEnabled_ = true; }
    void DisableRunTimer() override { timerEnabled_ = false; }
    void SetRunTimerInterval(int) override {}
    void DeselectAllDisplayLines() override {}
    const std::vector<std::string>& ProgramText() override { return program_; }

    bool TimerEnabled() const { return timerEnabled_; }

private:
    std::vector<std::string> program_;
    std::string caption_ = lang::kCaptionStart;
    bool timerEnabled_ = false;
};

// The virtual display's four rows, one line each, trailing blanks kept.
std::string DisplayRows() {
    std::string rows;
    for (const std::string& row : device::VirtualDisplay().ScreenText())
        rows += row + '\n';
    return rows;
}

// The display file is saved whole at the end, so that a kill or a full disk leaves the one of
// the run before; false with a message when it cannot be.
bool SaveDisplay(const std::string& path) {
    const int err = device::SaveFileSafely(path, DisplayRows());
    if (err != 0) std::fprintf(stderr, "--lcd: %s\n", device::FileErrorMessage(path, err).c_str());
    return err == 0;
}

enum ExitCode {
    kEnded = 0,
    kAborted = 1,
    kNotConnected = 1,
    kBadCall = 2,
    kStepLimit = 3,
    kConnectionLost = 4,
    kInterrupted = 130,
};

// As the I/O panel does: the moment the interface is lost, say so; the run goes on against
// the simulation.
bool ReportConnectionLost() {
    if (!device::TakeConnectionLost()) return false;
    std::fputs(" Verbindung getrennt, Simulation aktiv.\n", stderr);
    return true;
}

// Ticks of the run timer until the program ends or the step limit is reached.
int RunSteps(const RunOptions& options, HeadlessRunHost& host) {
    lang::RunControl control(host);
    VirtualClock clock(options.virtualClock);
    // Set up on the run's clock, so that the lab starts at the program's start.
    SetUpLab(options.lab);
    const auto advance = static_cast<std::uint32_t>(std::max(options.delay, 1));
    long long steps = 0;
    int code = kEnded;
    bool lost = false;
    // Interrupted between two steps, so that the shutdown still switches the outputs off.
    const InterruptSignals interruptSignals;
    control.RunProgram();
    while (host.TimerEnabled()) {
        if (Interrupted()) {
            control.StopProgram();
            code = kInterrupted;
            break;
        }
        if (options.maxSteps && steps >= *options.maxSteps) {
            std::fprintf(stderr, " Schrittgrenze erreicht: %lld Schritte\n", steps);
            control.StopProgram();
            code = kStepLimit;
            break;
        }
        if (!options.virtualClock && options.delay > 0)
            device::SleepMilliseconds(static_cast<unsigned>(options.delay));
        control.TimerRunTimer();
        if (ReportConnectionLost()) lost = true;
        ++steps;
        if (options.virtualClock) clock.now += advance;
    }
    if (!control.AbortMessage().empty()) {
        std::fprintf(stderr, "%s\n", control.AbortMessage().c_str());
        code = kAborted;
    }
    if (!options.lcd.empty() && !SaveDisplay(options.lcd) && code == kEnded) code = kBadCall;
    // A run that lost its interface has not done what it was meant to do on the hardware.
    if (lost && (code == kEnded || code == kStepLimit)) code = kConnectionLost;
    device::HardwareShutdown();
    return code;
}

} // namespace

int RunCommand(const Arguments& args) {
    RunOptions options;
    if (!ParseRunArguments(args, options)) return kBadCall;

    std::vector<std::string> program;
    std::string error;
    bool windows1252 = false;
    if (!editor::LoadProgramFile(options.file, program, error, &windows1252)) {
        if (error.empty())
            std::fprintf(stderr, "%s: keine Trovela-Programmdatei\n", options.file.c_str());
        else
            std::fprintf(stderr, "%s\n", error.c_str());
        return kBadCall;
    }
    if (windows1252) std::fprintf(stderr, "%s\n", editor::kReadAsWindows1252.data());

    device::LoadSettings();
    // A run asked for a port is meant for the hardware there: without it, it does not start.
    if (!options.port.empty()) {
        const auto showMessage = [](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
        };
        const device::ConnectResult result = ConnectPort(options.port, false, showMessage);
        showMessage(result.message);
        if (!result.connected) {
            device::HardwareShutdown();
            return kNotConnected;
        }
    }

    if (!CanSave(options.lcd)) return kBadCall;

    HeadlessRunHost host(std::move(program));
    return RunSteps(options, host);
}

} // namespace cli
