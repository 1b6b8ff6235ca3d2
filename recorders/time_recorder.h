#pragma once
// The time recorder: both analog inputs at a fixed interval, drawn against time as the
// selected channel or combination.
#include "samples.h"
#include "time_channels.h"
#include "timed_recorder.h"

#include <span>
#include <vector>

namespace recorders {

class TimeRecorder : public TimedRecorder {
public:
    TimeRecorder(RecorderHost& host, Plot& plot);

    // The channel list is read at every tick and every repaint.
    void SetChannel(int channel) { channel_ = channel; }
    int Channel() const { return channel_; }

    // The diagram's OnPainted: the counted samples in the combination selected now.
    void Painted();

    // The counted samples 0 .. n - 1, for the export.
    std::span<const TimeSample> Samples() const;

private:
    bool Read() override;
    void Store(int n, std::int32_t t) override;
    double TriggerSignal(const Trigger& trigger) const override;
    void Keep(int slot, std::int32_t t) override;
    std::int32_t Arrange(int oldest, int count) override;
    void DrawB(const TimeSample& from, const TimeSample& to);
    void DrawCombined(const TimeSample& from, const TimeSample& to);
    void WriteRamp();

    std::vector<TimeSample> buffer_;
    int channel_ = kChannelA;
    std::int32_t a_ = 0;
    std::int32_t b_ = 0;
};

} // namespace recorders
