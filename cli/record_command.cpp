// trovela --record: a recorder without a window. The recorder's own tick, samples and export
// text drive it, exactly as its tab does; this file only adds the clock that fires the ticks,
// the output and the messages.
#include "record_command.h"
#include "analyse_command.h"
#include "interrupt_signals.h"
#include "output_file.h"
#include "tick_grid.h"
#include "virtual_clock.h"

#include "device/clock.h"
#include "device/detection.h"
#include "device/facade.h"
#include "device/file_error_text.h"
#include "device/lcd.h"
#include "device/safe_file.h"
#include "device/settings.h"
#include "port_connection.h"
#include "recorders/analysis/export_reader.h"
#include "recorders/bit_recorder.h"
#include "recorders/duration_table.h"
#include "recorders/measurement_settings.h"
#include "recorders/recording_export.h"
#include "recorders/time_recorder.h"
#include "recorders/xy_recorder.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>

namespace cli {
namespace {

enum ExitCode {
    kDone = 0,
    kNotConnected = 1,
    kNotTriggered = 1,
    kBadCall = 2,
    kConnectionLost = 4,
    kInterrupted = 130
};

constexpr std::int64_t kSecondNs = 1000000000;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// False when an interrupt came first.
bool SleepUntil(std::int64_t deadline) {
    const timespec at{static_cast<std::time_t>(deadline / 1000000000),
                      static_cast<long>(deadline % 1000000000)};
    while (!Interrupted()) {
        const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        if (result == 0) return true;
        if (result != EINTR) return false;
    }
    return false;
}

// "2:13", or "3:02:13" from an hour on.
std::string ClockText(std::uint32_t milliseconds, bool hours) {
    const std::uint32_t seconds = milliseconds / 1000;
    char text[32];
    if (hours) {
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    }
    return text;
}

// The progress line on a terminal, rewritten in place at most four times a second; messages
// go on a line of their own.
class Terminal {
public:
    Terminal(const char* recorder, std::uint32_t plannedMs)
        : recorder_(recorder), planned_(plannedMs),
          enabled_(isatty(STDERR_FILENO) == 1 && plannedMs > kShortRecordingMs) {}

    void Progress(std::uint32_t elapsedMs) {
        if (!enabled_) return;
        const std::int64_t now = MonotonicNanoseconds();
        if (shown_ && now - lastShown_ < kRefreshNs) return;
        lastShown_ = now;
        const std::uint32_t elapsed = std::min(elapsedMs, planned_);
        const bool hours = planned_ >= 3600000;
        std::fprintf(stderr, "\r%s: %u %% (%s von %s)\033[K", recorder_,
                     static_cast<unsigned>(100ull * elapsed / planned_),
                     ClockText(elapsed, hours).c_str(), ClockText(planned_, hours).c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    void Finish(std::uint32_t elapsedMs) {
        lastShown_ -= kRefreshNs;
        Progress(elapsedMs);
        if (shown_) std::fputc('\n', stderr);
        shown_ = false;
    }
    void Message(const std::string& text) {
        if (shown_) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "%s\n", text.c_str());
        lastShown_ -= kRefreshNs;
    }

private:
    static constexpr std::uint32_t kShortRecordingMs = 5000;
    static constexpr std::int64_t kRefreshNs = 250000000;
    const char* recorder_;
    std::uint32_t planned_;
    bool enabled_;
    bool shown_ = false;
    std::int64_t lastShown_ = 0;
};

// The window around a recorder, as far as a headless run has one: the timer is the loop
// below, the status texts stay unseen, a lost connection goes on from the simulation as the
// I/O panel's "Seriell trennen" does.
class HeadlessHost : public recorders::RecorderHost {
public:
    std::function<void()> autoSave;
    std::function<void(const std::string&)> message;
    bool connectionLost = false;
    // A recording that waits for its trigger tells when it waits and when it started.
    bool reportStatus = false;

    void ShowStatus(const std::string& text) override {
        if (reportStatus) message(text);
    }
    void NoHardClick() override {
        device::ClosePort();
        connectionLost = true;
        message(" Verbindung getrennt, Simulation aktiv.");
    }
    void SetRunning(bool) override {}
    void StartTimer(int) override {}
    void StopTimer() override {}
    void AutoSave() override { autoSave(); }
    void ShowLiveValue(recorders::LiveLabel, double) override {}
    void ShowInk(int, bool) override {}
};

// One recorder, seen the same way whichever it is.
struct Recording {
    const char* name;
    int interval;
    std::uint32_t plannedMs;
    std::function<void()> click;
    std::function<void()> tick;
    std::function<bool()> running;
    std::function<std::uint32_t()> elapsed;
    std::function<recorders::ExportCells()> cells;
    std::function<int()> saveImage;
    // Ends at plannedMs even between two ticks (XY: "Sehr Langsam" ticks once a minute).
    bool endsBetweenTicks = false;
    // Why the recorder ended before plannedMs by itself, or empty.
    std::function<std::string()> endNote = [] { return std::string(); };
    // Started, but its trigger has not fired yet.
    std::function<bool()> waiting = [] { return false; };
    // On the virtual clock a trigger that has not fired within an hour never will: the
    // simulation repeats itself after 250 s, and the labs settle within minutes.
    bool triggerMissed = false;
};

constexpr std::uint32_t kMostVirtualWaitMs = 3600u * 1000u;

template <typename Recorder>
Recording TimedRecording(const char* name, Recorder& recorder, const RecordOptions& options,
                         DeferredPlot& plot) {
    recorder.SetDurationItem(options.durationItem);
    recorder.SetTrigger(options.trigger);
    const recorders::Duration& duration = recorders::DurationAt(options.durationItem);
    return {name,
            recorders::DurationInterval(options.durationItem),
            static_cast<std::uint32_t>(duration.milliseconds),
            [&recorder] { recorder.Click(); },
            [&recorder] { recorder.Tick(); },
            [&recorder] { return recorder.Running(); },
            [&recorder] {
                const auto samples = recorder.Samples();
                return samples.empty() ? 0u : static_cast<std::uint32_t>(samples.back().t);
            },
            [&recorder] { return recorders::ExportCellsOf(recorder); },
            [&] { return SaveRecordingImage(options, recorder, plot); },
            false,
            [] { return std::string(); },
            [&recorder] { return recorder.Waiting(); }};
}

// The XY recorder has no duration of its own: it ends after the given seconds, or by itself
// when the ink runs out.
Recording XyRecording(recorders::XyRecorder& recorder, const RecordOptions& options,
                      DeferredPlot& plot, std::uint32_t& startedAt) {
    recorder.SetXChannel(options.xChannel);
    recorder.SetYChannel(options.yChannel);
    recorder.SetInterval(recorders::XyRateInterval(options.rate));
    const auto planned = static_cast<std::uint32_t>(std::llround(*options.seconds * 1000));
    const auto elapsed = [&startedAt] { return device::MillisecondClock() - startedAt; };
    return {"XY-Schreiber",
            recorder.Interval(),
            planned,
            [&recorder, &startedAt] {
                // Only the start sets the clock: the stop must leave the elapsed time to show.
                if (!recorder.Recording()) startedAt = device::MillisecondClock();
                recorder.Click();
            },
            [&recorder, elapsed, planned] {
                recorder.Tick();
                if (recorder.Recording() && elapsed() >= planned) recorder.Click();
            },
            [&recorder] { return recorder.Recording(); },
            elapsed,
            [&recorder] { return recorders::ExportCellsOf(recorder); },
            [&] { return SaveRecordingImage(options, recorder, plot); },
            true,
            [&recorder] {
                return recorder.InkUsedUp() ? " XY-Schreiber: keine Tinte mehr, beendet nach " +
                                                  std::to_string(recorder.Count()) + " Messpunkten"
                                            : std::string();
            }};
}

// Fires the ticks as a precise toolkit timer does (tick_grid.h). False when interrupted.
bool RunTicks(Recording& recording, bool virtualClock, const LabChoice& lab, Terminal& terminal) {
    VirtualClock clock(virtualClock);
    SetUpLab(lab);
    const std::int64_t interval = static_cast<std::int64_t>(recording.interval) * 1000000;
    const auto goesOn = [&recording] { return recording.running() && !Interrupted(); };
    const auto tick = [&] {
        recording.tick();
        terminal.Progress(recording.elapsed());
        return goesOn();
    };
    recording.click();
    const auto step = static_cast<std::uint32_t>(recording.interval);
    const std::int64_t end =
        MonotonicNanoseconds() + static_cast<std::int64_t>(recording.plannedMs) * 1000000;
    // A recording that ends between two ticks sleeps until its end instead of the next tick.
    const auto sleepUntil = [&](std::int64_t deadline) {
        if (recording.endsBetweenTicks && end < deadline) {
            SleepUntil(end);
            return false;
        }
        return SleepUntil(deadline);
    };
    if (goesOn() && virtualClock) {
        std::uint32_t waited = 0;
        do {
            if (recording.waiting() && (waited += step) > kMostVirtualWaitMs) {
                recording.triggerMissed = true;
                break;
            }
            const std::uint32_t left = recording.plannedMs - recording.elapsed();
            if (recording.endsBetweenTicks && left < step) {
                clock.now += left;
                break;
            }
            clock.now += step;
        } while (tick());
    } else if (goesOn()) {
        RunOnGrid(interval, MonotonicNanoseconds, sleepUntil, tick);
    }
    if (recording.running()) recording.click();
    terminal.Finish(recording.elapsed());
    if (const std::string note = recording.endNote(); !note.empty()) terminal.Message(note);
    return !Interrupted();
}

// Connects as --run --port does. False when a port was given and did not connect: a
// recording asked for the hardware there is not made from the simulation.
bool Connect(const std::string& port, Terminal& terminal) {
    if (port.empty()) return true;
    const auto show = [&terminal](const std::string& text) { terminal.Message(text); };
    const device::ConnectResult result = ConnectPort(port, false, show);
    show(result.message);
    return result.connected;
}

// The toolkit only draws the image; it runs on the offscreen platform at scale 1, so that no
// display is needed and the image has its size in pixels.
// Its own notes (a missing XDG_RUNTIME_DIR under cron, say) would mix with the command's
// messages on stderr; only its errors are shown.
std::unique_ptr<QApplication> ImageApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    static int argc = 1;
    static char name[] = "trovela";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

// The automatic saves of a slow recording: the first failure is told with its reason, as is a
// new reason and the first save that works again; at the end how many failed.
class AutoSaveReport {
public:
    AutoSaveReport(const std::string& path, Terminal& terminal)
        : path_(path), terminal_(terminal) {}

    void Save(const std::string& text) {
        const int err = device::SaveFileSafely(path_, text);
        ++saves_;
        if (err != 0) ++failures_;
        if (err != 0 && err != lastError_) {
            terminal_.Message(" Datei-Fehler: " + device::FileErrorMessage(path_, err) +
                              " (automatische Speicherung, die Aufzeichnung läuft weiter)");
        } else if (err == 0 && lastError_ != 0) {
            terminal_.Message(" Datei wieder gespeichert: " + path_);
        }
        lastError_ = err;
    }
    void Summary() const {
        if (failures_ == 0) return;
        std::fprintf(stderr, " Datei-Fehler: %d von %d automatischen Speicherungen gescheitert\n",
                     failures_, saves_);
    }

private:
    const std::string& path_;
    Terminal& terminal_;
    int saves_ = 0;
    int failures_ = 0;
    int lastError_ = 0;
};

// The fit of --analyse on the recording's export; beside the data on stdout it goes to stderr,
// so that stdout stays an export that --analyse reads.
int FitRecording(const std::string& text, recorders::FitKind kind, std::FILE* out) {
    const auto read = recorders::ReadExportText(text);
    if (!read.ok) {
        std::fputs("Anpassung gescheitert: keine Messwerte\n", stderr);
        return 1;
    }
    FitRequest request;
    request.kind = kind;
    return FitAndPrint(read.table, request, out);
}

int Record(Recording& recording, const RecordOptions& options, HeadlessHost& host) {
    Terminal terminal(recording.name, recording.plannedMs);
    host.message = [&terminal](const std::string& text) { terminal.Message(text); };
    AutoSaveReport autoSaves(options.out, terminal);
    // A stream (--out /dev/stdout, a FIFO) gets the measurement once, at the end: each automatic
    // save would send all of it again.
    const bool autoSave = !options.out.empty() && !device::SavesAsStream(options.out);
    std::int64_t lastSave = 0;
    host.autoSave = [&] {
        if (!autoSave) return;
        // The rule of real time, once a second at most, also where the virtual clock makes a
        // second of recording take microseconds: XY's 8,191 points would otherwise be 8,191
        // synced rewrites. The end writes the whole file anyway.
        const std::int64_t now = MonotonicNanoseconds();
        const bool throttled = options.virtualClock && options.kind == RecorderKind::Xy;
        if (throttled && lastSave != 0 && now - lastSave < kSecondNs) return;
        lastSave = now;
        autoSaves.Save(recorders::ExportText(recording.cells()));
    };
    // A port that does not connect ends the command first; the file checks touch nothing either.
    if (!Connect(options.port, terminal)) return kNotConnected;
    if (!CanSave(options.image) || !CanSave(options.out)) return kBadCall;
    const bool completed = RunTicks(recording, options.virtualClock, options.lab, terminal);

    if (recording.triggerMissed) {
        std::fprintf(stderr,
                     " %s: in einer Stunde virtueller Zeit nicht ausgelöst, keine Messung\n",
                     recording.name);
        return kNotTriggered;
    }
    int code = completed ? (host.connectionLost ? kConnectionLost : kDone) : kInterrupted;
    autoSaves.Summary();
    const std::string text = recorders::ExportText(recording.cells());
    bool toStdout = options.out.empty();
    if (const int err = toStdout ? 0 : device::SaveFileSafely(options.out, text); err != 0) {
        // Nothing is lost: what the file should hold goes to stdout instead.
        std::fprintf(stderr, " Datei-Fehler: %s, die Messdaten folgen auf stdout\n",
                     device::FileErrorMessage(options.out, err).c_str());
        toStdout = true;
        if (code == kDone) code = kBadCall;
    }
    if (toStdout) std::fwrite(text.data(), 1, text.size(), stdout);
    if (const int err = options.image.empty() ? 0 : recording.saveImage(); err != 0) {
        std::fprintf(stderr, " Datei-Fehler: %s\n",
                     device::FileErrorMessage(options.image, err).c_str());
        if (code == kDone) code = kBadCall;
    }
    if (options.fit) {
        const int fitted = FitRecording(text, *options.fit, toStdout ? stderr : stdout);
        if (code == kDone) code = fitted;
    }
    return code;
}

} // namespace

int RecordCommand(const Arguments& args) {
    RecordOptions options;
    if (!ParseRecordArguments(args, options)) return kBadCall;
    const auto application = options.image.empty() ? nullptr : ImageApplication();
    recorders::SetCountsPerVolt(recorders::RangesForVoltageMode(options.threeVolt).countsPerVolt);
    device::LoadSettings();
    // The samples so far are still written when the recording is ended from outside.
    const InterruptSignals interruptSignals;

    HeadlessHost host;
    DeferredPlot plot;
    recorders::TimeRecorder time(host, plot);
    recorders::XyRecorder xy(host, plot);
    recorders::BitRecorder bits(host, plot);
    time.SetChannel(options.channel);
    host.reportStatus = options.trigger.On();
    std::uint32_t xyStartedAt = 0;
    Recording recording =
        options.kind == RecorderKind::Time  ? TimedRecording("TY-Schreiber", time, options, plot)
        : options.kind == RecorderKind::Bit ? TimedRecording("Bit-Schreiber", bits, options, plot)
                                            : XyRecording(xy, options, plot, xyStartedAt);
    const int code = Record(recording, options, host);
    device::HardwareShutdown();
    return code;
}

} // namespace cli
