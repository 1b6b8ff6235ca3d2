#pragma once
// The XY recorder: one analog quantity against another, like a pen plotter. A cursor marker
// follows the inputs on every tick; while recording, every changed point is stored and
// joined to the previous one.
#include "plot.h"
#include "recorder_host.h"
#include "samples.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace recorders {

inline constexpr int kXyRateCount = 5;
inline constexpr int kDefaultXyRate = 2; // "Mittel"
inline constexpr int kXyChannelCount = 5;
inline constexpr int kInkCapacity = 8192;

struct XyRate {
    const char* text;
    int intervalMs;
};
const std::array<XyRate, kXyRateCount>& XyRates();
int XyRateInterval(int item);

const std::array<const char*, kXyChannelCount>& XyChannelTexts();
// 0: a, 1: b, 2: a - b, 3: b - a, 4: a + b, in raw counts.
std::int32_t XyChannelValue(int channel, std::int32_t a, std::int32_t b);

struct Span {
    double min;
    double max;
};
Span XyChannelSpan(int channel, double countsPerVolt);

class XyRecorder {
public:
    XyRecorder(RecorderHost& host, Plot& plot);
    XyRecorder(const XyRecorder&) = delete;
    XyRecorder& operator=(const XyRecorder&) = delete;

    // The start button without Ctrl. The tick's timer belongs to the window, not to the
    // recorder: it also runs while nothing is recorded, for the marker.
    void Click();
    void Tick();
    // The diagram's OnPainted: the stored curve; the repaint has removed the marker.
    void Painted();

    bool Recording() const { return recording_; }
    // n: the points stored so far, the final one included once the ink is used up.
    int Count() const { return n_; }
    // The recording ended by itself: its last point used up the ink.
    bool InkUsedUp() const;
    const std::string& FileName() const { return fileName_; }
    std::span<const XyPoint> Points() const;

    void SetXChannel(int channel) { xChannel_ = channel; }
    void SetYChannel(int channel) { yChannel_ = channel; }
    // The rate list sets the window's timer interval; the automatic save depends on it.
    void SetInterval(int intervalMs) { interval_ = intervalMs; }
    int Interval() const { return interval_; }

private:
    void Start();
    void Stop();
    void StorePoint(std::int32_t x, std::int32_t y);
    void DrawSegment(const XyPoint& from, const XyPoint& to);

    RecorderHost& host_;
    Plot& plot_;
    std::vector<XyPoint> buffer_;
    bool recording_ = false;
    int n_ = 0;
    int ink_ = kInkCapacity;
    int xChannel_ = 0;
    int yChannel_ = 1;
    int interval_;
    bool markerShown_ = false;
    double markerX_ = 0;
    double markerY_ = 0;
    std::string fileName_ = "XY.txt";
};

} // namespace recorders
