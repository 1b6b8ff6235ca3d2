#pragma once
// What the time and the bit recorder share: start and stop through the caption, the
// recording's own stopwatch, completion by count or by time, continuous mode and the
// automatic save at the end of slow ticks.
#include "plot.h"
#include "recorder_host.h"
#include "trigger.h"

#include <cstdint>
#include <string>

namespace recorders {

struct TimedRecorderTexts {
    const char* filePrefix;    // "TY"
    const char* started;       // " TY-Schreiber gestartet"
    const char* stopped;       // " TY-Schreiber beendet"
    const char* waiting;       // " TY-Schreiber wartet auf ", the trigger follows
    bool statusAfterFirstTick; // the bit recorder reports the start after its first sample
};

class TimedRecorder {
public:
    virtual ~TimedRecorder() = default;
    TimedRecorder(const TimedRecorder&) = delete;
    TimedRecorder& operator=(const TimedRecorder&) = delete;

    // The start button without Ctrl: starts a recording, or stops the running one.
    void Click();
    // One timer tick: one sample, the completion check, the automatic save.
    void Tick();

    bool Running() const { return running_; }
    // n: the samples stored so far, the final one of a completed recording included.
    int Count() const { return n_; }
    const std::string& FileName() const { return fileName_; }
    // The timer interval set at the start; a later change of the duration keeps it.
    int Interval() const { return interval_; }

    void SetDurationItem(int item) { durationItem_ = item; }
    int DurationItem() const { return durationItem_; }
    void SetContinuous(bool continuous) { continuous_ = continuous; }
    bool Continuous() const { return continuous_; }
    // Taken at the next start.
    void SetTrigger(const Trigger& trigger) { trigger_ = trigger; }
    const Trigger& TriggerSetting() const { return trigger_; }
    // Started, but the trigger has not yet fired: nothing is counted.
    bool Waiting() const { return running_ && waiting_; }

protected:
    TimedRecorder(RecorderHost& host, Plot& plot, TimedRecorderTexts texts);

    // Reads one sample's inputs; false when a read failed and NoHardClick has run.
    virtual bool Read() = 0;
    // Stores what Read got as sample n at t ms and draws it.
    virtual void Store(int n, std::int32_t t) = 0;
    // What the trigger watches in what Read got: volts of a channel, or 0 or 1 of an input.
    virtual double TriggerSignal(const Trigger& trigger) const = 0;
    // While waiting: what Read got, kept in slot `slot` at t ms, neither counted nor drawn.
    virtual void Keep(int slot, std::int32_t t) = 0;
    // At the crossing: the `count` kept samples put in order from slot `oldest` on, their times
    // counted from the oldest; returns the oldest's time before.
    virtual std::int32_t Arrange(int oldest, int count) = 0;

    std::uint32_t Elapsed() const;
    std::int32_t DurationMs() const { return duration_; }

    RecorderHost& host_;
    Plot& plot_;

private:
    void Start();
    void Stop();
    void Complete();
    void TakeDuration();
    // One tick while waiting; true when the trigger fired and this reading is counted.
    bool WaitTick();

    TimedRecorderTexts texts_;
    bool running_ = false;
    bool continuous_ = false;
    int durationItem_;
    int n_ = 0;
    std::int32_t points_ = 0;
    std::int32_t duration_ = 0;
    int interval_ = 0;
    std::uint32_t stopwatchStart_;
    std::string fileName_;
    Trigger trigger_;
    bool waiting_ = false;
    int seen_ = 0; // readings while waiting
    double lastSignal_ = 0;
};

} // namespace recorders
