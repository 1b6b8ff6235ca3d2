/*
 * Plots one combination of the two analog inputs against another, with an XOR marker at the
 * current reading and a limited supply of points shown as ink. Tick reads and shows the values
 * whether or not a recording runs; while one does, it passes readings that moved to StorePoint,
 * which draws and counts them. A recording ends through Stop or, when its points are used up,
 * inside StorePoint. Points are kept as raw counts, and Painted redraws them from the buffer.
 */
#include "xy_recorder.h"

#include "measurement_settings.h"

#include "device/facade.h"

#include <string>

namespace recorders {

namespace {
// The last point of a recording: the buffer holds a few more than a recording may use.
constexpr int kLastPointIndex = 8190;
} // namespace

const std::array<XyRate, kXyRateCount>& XyRates() {
    static constexpr std::array<XyRate, kXyRateCount> rates{{
        {"Sehr Schnell", 10},
        {"Schnell", 100},
        {"Mittel", 1000},
        {"Langsam", 5000},
        {"Sehr Langsam", 60000},
    }};
    return rates;
}

int XyRateInterval(int item) {
    // An item outside the list, such as -1 for no selection, falls back to the default rate.
    if (item < 0 || item >= kXyRateCount) item = kDefaultXyRate;
    return XyRates()[static_cast<std::size_t>(item)].intervalMs;
}

const std::array<const char*, kXyChannelCount>& XyChannelTexts() {
    static constexpr std::array<const char*, kXyChannelCount> texts{
        "A-Eingang", "B-Eingang", "(A-B)-Eingang", "(B-A)-Eingang", "(A+B)-Eingang",
    };
    return texts;
}

std::int32_t XyChannelValue(int channel, std::int32_t a, std::int32_t b) {
    switch (channel) {
    case 1:
        return b;
    case 2:
        return a - b;
    case 3:
        return b - a;
    case 4:
        return a + b;
    default:
        return a;
    }
}

Span XyChannelSpan(int channel, double countsPerVolt) {
    // At 51 counts per volt full is 5: a difference spans -5 to 5, the sum 0 to 10 and a single
    // input 0 to 5.
    double full = 255 / countsPerVolt;
    double low = 0;
    if (channel == 2 || channel == 3) low = -full;
    if (channel == 4) full = 2 * full;
    return {low, full};
}

XyRecorder::XyRecorder(RecorderHost& host, Plot& plot)
    : host_(host), plot_(plot), buffer_(kXyBufferSize), interval_(XyRateInterval(kDefaultXyRate)) {}

void XyRecorder::Click() {
    if (recording_) {
        Stop();
    } else {
        Start();
    }
}

void XyRecorder::Start() {
    fileName_ = "XY.txt";
    n_ = 0;
    plot_.Invalidate();
    ink_ = 0;
    host_.ShowInk(ink_, false);
    recording_ = true;
    host_.SetRunning(true);
    // Needs recording_ set already, so that the first point can be stored at once.
    Tick();
}

void XyRecorder::Stop() {
    host_.ShowStatus(" XY-Schreiber beendet");
    recording_ = false;
    host_.SetRunning(false);
    host_.ShowInk(ink_, true);
}

void XyRecorder::Tick() {
    const int a = device::ReadAnalog(1);
    const int b = device::ReadAnalog(2);
    // A failed read leaves the marker and the stored points as they are.
    if (a < 0 || b < 0) {
        host_.NoHardClick();
        return;
    }
    const std::int32_t x = XyChannelValue(xChannel_, a, b);
    const std::int32_t y = XyChannelValue(yChannel_, a, b);
    const double cpv = CountsPerVolt();
    const double xv = x / cpv;
    const double yv = y / cpv;
    host_.ShowLiveValue(LiveLabel::X, xv);
    host_.ShowLiveValue(LiveLabel::Y, yv);
    // Erased before a new segment is drawn under it, then drawn again at the new point.
    if (markerShown_) plot_.XorMarker(markerX_, markerY_);
    // A resting signal uses up no ink. Exact comparison works because equal counts divided by the
    // same factor give the same double; without a marker on show, the reading counts as moved.
    const bool moved = !markerShown_ || xv != markerX_ || yv != markerY_;
    // The tick whose point uses up the ink still saves it.
    const bool recorded = recording_;
    if (recording_ && moved) StorePoint(x, y);
    plot_.XorMarker(xv, yv);
    markerShown_ = true;
    markerX_ = xv;
    markerY_ = yv;
    if (recording_) host_.ShowStatus(" Verbleibende XY-Messpunkte: " + std::to_string(ink_));
    if (interval_ >= kAutoSaveIntervalMs && recorded) host_.AutoSave();
}

void XyRecorder::StorePoint(std::int32_t x, std::int32_t y) {
    buffer_[static_cast<std::size_t>(n_)] = {x, y};
    if (n_ > 0)
        DrawSegment(buffer_[static_cast<std::size_t>(n_ - 1)],
                    buffer_[static_cast<std::size_t>(n_)]);
    // Index 8190 is the 8191st point; n_ then becomes 8191, which is what InkUsedUp tests for.
    // With recording_ false the next Click starts a new recording.
    if (n_ >= kLastPointIndex) {
        // Out of ink: back to idle without a message, the bar keeps its normal style. The
        // final point counts like every other one.
        ++n_;
        recording_ = false;
        host_.SetRunning(false);
        return;
    }
    ink_ = kInkCapacity - n_;
    host_.ShowInk(ink_, false);
    ++n_;
}

void XyRecorder::DrawSegment(const XyPoint& from, const XyPoint& to) {
    const double cpv = CountsPerVolt();
    plot_.DrawLine(from.x / cpv, from.y / cpv, to.x / cpv, to.y / cpv);
}

void XyRecorder::Painted() {
    const auto points = Points();
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawSegment(points[i - 1], points[i]);
    // The repaint has wiped the marker. Were the flag left set, the next Tick's erasing XOR would
    // draw a stray one.
    markerShown_ = false;
}

bool XyRecorder::InkUsedUp() const {
    return n_ > kLastPointIndex;
}

std::span<const XyPoint> XyRecorder::Points() const {
    return std::span<const XyPoint>(buffer_).first(static_cast<std::size_t>(n_));
}

} // namespace recorders
