/*
 * Samples the eight digital inputs and draws them as step curves. Read leaves one reading in
 * inputs_, which Store, Keep and TriggerSignal then use, so a Read has to come first. Store draws
 * only the newest step, while Painted redraws the counted samples from the buffer.
 */
#include "bit_recorder.h"

#include "device/facade.h"

namespace recorders {

// With inputs 4, bit 2 is high and gives 2 + 0.5 = 2.5; with inputs 0 it gives 2. The half step
// keeps a high lane below the next one's low level.
double BitLaneHeight(int bit, std::int32_t inputs) {
    return bit + 0.5 * ((inputs >> bit) & 1);
}

BitRecorder::BitRecorder(RecorderHost& host, Plot& plot)
    : TimedRecorder(host, plot,
                    {"DD", " Bit-Schreiber gestartet", " Bit-Schreiber beendet",
                     " Bit-Schreiber wartet auf ", true}),
      buffer_(kBitBufferSize) {}

bool BitRecorder::Read() {
    inputs_ = device::ReadInputs();
    if (inputs_ < 0) {
        host_.NoHardClick();
        return false;
    }
    return true;
}

// Sample n - 1 must already be stored, as the new lines start from it; sample 0 has no predecessor
// and draws nothing.
void BitRecorder::Store(int n, std::int32_t t) {
    buffer_[static_cast<std::size_t>(n)] = {inputs_, t};
    if (n > 0) {
        DrawLanes(buffer_[static_cast<std::size_t>(n - 1)], buffer_[static_cast<std::size_t>(n)]);
    }
}

double BitRecorder::TriggerSignal(const Trigger& trigger) const {
    return (inputs_ >> trigger.input) & 1;
}

// Unlike Store, this draws nothing.
void BitRecorder::Keep(int slot, std::int32_t t) {
    buffer_[static_cast<std::size_t>(slot)] = {inputs_, t};
}

std::int32_t BitRecorder::Arrange(int oldest, int count) {
    return ArrangeKept(std::span<BitSample>(buffer_), oldest, count);
}

// The level holds until the later sample, so an edge sits at the time it was first seen.
void BitRecorder::DrawLanes(const BitSample& from, const BitSample& to) {
    const double t0 = from.t / 1000.0;
    const double t1 = to.t / 1000.0;
    for (int bit = 0; bit < 8; ++bit) {
        const double before = BitLaneHeight(bit, from.inputs);
        const double after = BitLaneHeight(bit, to.inputs);
        plot_.DrawLine(t0, before, t1, before);
        if (before != after) plot_.DrawLine(t1, before, t1, after);
    }
}

void BitRecorder::Painted() {
    const auto samples = Samples();
    for (std::size_t i = 1; i < samples.size(); ++i)
        DrawLanes(samples[i - 1], samples[i]);
}

std::span<const BitSample> BitRecorder::Samples() const {
    return std::span<const BitSample>(buffer_).first(static_cast<std::size_t>(Count()));
}

} // namespace recorders
