#pragma once
// What a recorder needs from the window around it: the status bar, the start button's
// caption, its timer, the I/O panel's disconnect and the export handler.
#include <string>

namespace recorders {

inline constexpr const char* kCaptionStart = "&Start";
inline constexpr const char* kCaptionStop = "&Stop";

// Slow recordings save themselves after every tick, so a long run is never lost; fast ones
// would spend their interval on the disk and are copied by hand.
inline constexpr int kAutoSaveIntervalMs = 1000;

enum class LiveLabel { A, B, Result, X, Y };

class RecorderHost {
public:
    virtual ~RecorderHost() = default;
    virtual void ShowStatus(const std::string& text) = 0;
    // The I/O panel's "Seriell trennen": a serial read failed, the facade simulates now.
    virtual void NoHardClick() = 0;
    // The start button's caption is the running state: kCaptionStop while running.
    virtual void SetRunning(bool running) = 0;
    virtual void StartTimer(int intervalMs) = 0;
    virtual void StopTimer() = 0;
    // The text export with the timer as sender: the automatic save.
    virtual void AutoSave() = 0;
    // A live value in volts, shown with two decimals in the user's locale after its prefix.
    virtual void ShowLiveValue(LiveLabel label, double value) = 0;
    // The XY recorder's "Tinte:" bar.
    virtual void ShowInk(int position, bool marquee) = 0;
};

// "A: ", "B: ", "R: "; the XY labels have none.
const char* LiveLabelPrefix(LiveLabel label);

} // namespace recorders
