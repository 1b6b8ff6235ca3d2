#pragma once
// The bit recorder: the eight digital inputs over time, one lane per bit, like a logic
// analyser.
#include "samples.h"
#include "timed_recorder.h"

#include <span>
#include <vector>

namespace recorders {

// Bit k is drawn at k when low and at k + 0.5 when high.
double BitLaneHeight(int bit, std::int32_t inputs);

class BitRecorder : public TimedRecorder {
public:
    BitRecorder(RecorderHost& host, Plot& plot);

    // The diagram's OnPainted.
    void Painted();

    // The counted samples 0 .. n - 1, for the export.
    std::span<const BitSample> Samples() const;

private:
    bool Read() override;
    void Store(int n, std::int32_t t) override;
    double TriggerSignal(const Trigger& trigger) const override;
    void Keep(int slot, std::int32_t t) override;
    std::int32_t Arrange(int oldest, int count) override;
    void DrawLanes(const BitSample& from, const BitSample& to);

    std::vector<BitSample> buffer_;
    std::int32_t inputs_ = 0;
};

} // namespace recorders
