/*
 * Samples both analog inputs for the base class's tick, keeps the raw counts with their time and
 * draws the curves of the selected channel. TimedRecorder::Tick calls Read first, which leaves the
 * pair in a_ and b_; TriggerSignal, Keep and Store then work on that pair. While a trigger is
 * awaited, Keep uses the first slots of buffer_ as a ring, and Arrange turns them into samples 0
 * onwards before the first Store. Volts and combined values are worked out when drawing, so
 * Painted can show old samples in a newly chosen channel.
 */
#include "time_recorder.h"

#include "measurement_settings.h"

#include "device/facade.h"

#include <cmath>

namespace recorders {

TimeRecorder::TimeRecorder(RecorderHost& host, Plot& plot)
    : TimedRecorder(host, plot,
                    {"TY", " TY-Schreiber gestartet", " TY-Schreiber beendet",
                     " TY-Schreiber wartet auf ", false}),
      buffer_(kTimeBufferSize) {}

// A negative count marks a failed read. Returning false makes Tick leave early, so a pair with one
// failed half is not stored and the recording keeps running.
bool TimeRecorder::Read() {
    a_ = device::ReadAnalog(1);
    if (a_ < 0) {
        host_.NoHardClick();
        return false;
    }
    b_ = device::ReadAnalog(2);
    if (b_ < 0) {
        host_.NoHardClick();
        return false;
    }
    return true;
}

void TimeRecorder::Store(int n, std::int32_t t) {
    const double cpv = CountsPerVolt();
    host_.ShowLiveValue(LiveLabel::A, a_ / cpv);
    host_.ShowLiveValue(LiveLabel::B, b_ / cpv);
    buffer_[static_cast<std::size_t>(n)] = {a_, b_, t};
    // The first sample has no predecessor to draw from. After a pre-trigger part of k readings n
    // starts at k, so the first line joins the last kept reading to this one.
    if (n == 0) return;
    const TimeSample& previous = buffer_[static_cast<std::size_t>(n - 1)];
    const TimeSample& current = buffer_[static_cast<std::size_t>(n)];
    if (DrawsBCurve(channel_)) {
        plot_.SetLineColour(LineColour::Highlight);
        DrawB(previous, current);
    }
    if (DrawsCombinedCurve(channel_)) {
        host_.ShowLiveValue(LiveLabel::Result, CombinedValue(channel_, a_, b_, cpv) / cpv);
        plot_.SetLineColour(LineColour::Red);
        DrawCombined(previous, current);
    }
    if (Continuous() && channel_ == kChannelA) WriteRamp();
}

double TimeRecorder::TriggerSignal(const Trigger& trigger) const {
    return (trigger.source == TriggerSource::B ? b_ : a_) / CountsPerVolt();
}

void TimeRecorder::Keep(int slot, std::int32_t t) {
    const double cpv = CountsPerVolt();
    host_.ShowLiveValue(LiveLabel::A, a_ / cpv);
    host_.ShowLiveValue(LiveLabel::B, b_ / cpv);
    buffer_[static_cast<std::size_t>(slot)] = {a_, b_, t};
}

std::int32_t TimeRecorder::Arrange(int oldest, int count) {
    return ArrangeKept(std::span<TimeSample>(buffer_), oldest, count);
}

// The outputs count from 0 towards 255 over each recording of a continuous run.
void TimeRecorder::WriteRamp() {
    // 2500 ms of a 10000 ms recording give 63.75, written as 64.
    const double share = 255.0 * Elapsed() / DurationMs();
    const auto value = static_cast<long>(std::nearbyint(share));
    device::WriteOutputs(static_cast<std::uint8_t>(value & 0xFF));
}

void TimeRecorder::DrawB(const TimeSample& from, const TimeSample& to) {
    const double cpv = CountsPerVolt();
    plot_.DrawLine(from.t / 1000.0, from.b / cpv, to.t / 1000.0, to.b / cpv);
}

void TimeRecorder::DrawCombined(const TimeSample& from, const TimeSample& to) {
    const double cpv = CountsPerVolt();
    plot_.DrawLine(from.t / 1000.0, CombinedValue(channel_, from.a, from.b, cpv) / cpv,
                   to.t / 1000.0, CombinedValue(channel_, to.a, to.b, cpv) / cpv);
}

void TimeRecorder::Painted() {
    const auto samples = Samples();
    if (DrawsBCurve(channel_)) {
        plot_.SetLineColour(LineColour::Highlight);
        for (std::size_t i = 1; i < samples.size(); ++i)
            DrawB(samples[i - 1], samples[i]);
    }
    if (DrawsCombinedCurve(channel_)) {
        plot_.SetLineColour(LineColour::Red);
        for (std::size_t i = 1; i < samples.size(); ++i)
            DrawCombined(samples[i - 1], samples[i]);
    }
}

std::span<const TimeSample> TimeRecorder::Samples() const {
    // Count() stays 0 while the trigger is awaited, so ring slots not yet in order are not drawn.
    return std::span<const TimeSample>(buffer_).first(static_cast<std::size_t>(Count()));
}

} // namespace recorders
