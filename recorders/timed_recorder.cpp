#include "timed_recorder.h"

#include "duration_table.h"
#include "file_names.h"

#include "device/clock.h"

#include <algorithm>

namespace recorders {

TimedRecorder::TimedRecorder(RecorderHost& host, Plot& plot, TimedRecorderTexts texts)
    : host_(host), plot_(plot), texts_(texts), durationItem_(kDefaultDurationItem),
      stopwatchStart_(device::MillisecondClock()) {}

void TimedRecorder::Click() {
    if (running_) {
        Stop();
    } else {
        Start();
    }
}

void TimedRecorder::Start() {
    fileName_ = RecordingFileName(texts_.filePrefix, continuous_, device::WallClockSeconds());
    n_ = 0;
    TakeDuration();
    plot_.Invalidate();
    interval_ = duration_ / points_;
    running_ = true;
    waiting_ = trigger_.On();
    seen_ = 0;
    stopwatchStart_ = device::MillisecondClock();
    host_.SetRunning(true);
    if (waiting_) {
        host_.ShowStatus(texts_.waiting + TriggerText(trigger_));
    } else if (!texts_.statusAfterFirstTick) {
        host_.ShowStatus(texts_.started);
    }
    host_.StartTimer(interval_);
    Tick();
    if (!trigger_.On() && texts_.statusAfterFirstTick) host_.ShowStatus(texts_.started);
}

void TimedRecorder::Stop() {
    host_.StopTimer();
    running_ = false;
    host_.SetRunning(false);
    host_.ShowStatus(texts_.stopped);
}

void TimedRecorder::Tick() {
    if (!Read()) return;
    if (waiting_ && !WaitTick()) return;
    if (n_ == 0) stopwatchStart_ = device::MillisecondClock();
    Store(n_, static_cast<std::int32_t>(Elapsed()));
    // A change of the duration list during a recording takes effect here.
    TakeDuration();
    // The sample that completes the recording counts like every other one.
    const bool complete = n_ >= points_ || Elapsed() >= static_cast<std::uint32_t>(duration_);
    ++n_;
    const bool slow = interval_ >= kAutoSaveIntervalMs;
    if (!complete) {
        if (slow) host_.AutoSave();
        return;
    }
    // The finished recording is saved under its own name before a continuous run starts the
    // next one, whose first tick saves that one.
    if (slow && continuous_) host_.AutoSave();
    Complete();
    if (slow && !continuous_) host_.AutoSave();
}

// The click that follows starts the next recording in continuous mode and stops otherwise.
void TimedRecorder::Complete() {
    host_.StopTimer();
    running_ = !continuous_;
    Click();
}

// The readings before the crossing go round in the first slots of the buffer, as many as the
// pre-trigger part keeps; at the crossing they become samples 0 .. k - 1, and this reading,
// the first at or beyond the level, sample k. A crossing before k readings does not count.
bool TimedRecorder::WaitTick() {
    const std::uint32_t now = device::MillisecondClock();
    const double signal = TriggerSignal(trigger_);
    const int keep = PretriggerSamples(trigger_, points_);
    // Armed once the pre-trigger part is full, so that a recording always holds all of it.
    const bool fires = seen_ > 0 && seen_ >= keep && Crosses(trigger_, lastSignal_, signal);
    lastSignal_ = signal;
    const auto sinceStart = static_cast<std::int32_t>(now - stopwatchStart_);
    if (!fires) {
        if (keep > 0) Keep(seen_ % keep, sinceStart);
        ++seen_;
        return false;
    }
    const int kept = std::min(seen_, keep);
    const int oldest = keep > 0 && seen_ > keep ? seen_ % keep : 0;
    const std::int32_t firstTime = kept > 0 ? Arrange(oldest, kept) : sinceStart;
    stopwatchStart_ += static_cast<std::uint32_t>(firstTime);
    waiting_ = false;
    n_ = kept;
    // The kept part is drawn by the repaint that follows.
    plot_.Invalidate();
    host_.ShowStatus(texts_.started);
    return true;
}

void TimedRecorder::TakeDuration() {
    const Duration& d = DurationAt(durationItem_);
    points_ = d.points;
    duration_ = d.milliseconds;
}

std::uint32_t TimedRecorder::Elapsed() const {
    return device::MillisecondClock() - stopwatchStart_;
}

} // namespace recorders
