#pragma once
// trovela --record: what the command line asks for, and the pieces of the headless recording.
#include "commands.h"
#include "lab_option.h"

#include "recorders/analysis/curve_fit.h"
#include "recorders/plot.h"
#include "recorders/trigger.h"

#include <optional>
#include <string>

namespace recorders {
class BitRecorder;
class TimeRecorder;
class XyRecorder;
} // namespace recorders

namespace cli {

enum class RecorderKind { Time, Xy, Bit };

struct RecordOptions {
    RecorderKind kind = RecorderKind::Time;
    int durationItem; // TY, BIT: the duration list's item
    int channel;      // TY: the channel list's item
    int xChannel = 0; // XY: the X and Y lists' items
    int yChannel = 1;
    int rate;                      // XY: the "Messfolge" list's item
    std::optional<double> seconds; // XY: how long to record
    bool threeVolt = false;
    std::string port;
    bool virtualClock = false;
    std::string out;
    std::string image;
    LabChoice lab;
    recorders::Trigger trigger; // TY, BIT: off unless --trigger
    bool pretriggerGiven = false;
    std::optional<recorders::FitKind> fit; // fitted to the recording after its output

    RecordOptions();
};

// False with a message on stderr that names the valid values when the call is wrong.
bool ParseRecordArguments(const Arguments& args, RecordOptions& options);

// What a headless recorder draws goes nowhere until the image is made: then its repaint is
// sent to the tab's diagram.
class DeferredPlot : public recorders::Plot {
public:
    recorders::Plot* target = nullptr;

    void SetLineColour(recorders::LineColour colour) override {
        if (target) target->SetLineColour(colour);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        if (target) target->DrawLine(x1, y1, x2, y2);
    }
    void XorMarker(double x, double y) override {
        if (target) target->XorMarker(x, y);
    }
    void Invalidate() override {
        if (target) target->Invalidate();
    }
};

// The diagram of the recording, 800 x 500, as the recorder's tab draws it after a repaint; the
// recorder must draw into plot. Needs a QApplication. 0, or the error of device::SaveFileSafely.
int SaveRecordingImage(const RecordOptions& options, recorders::TimeRecorder& recorder,
                       DeferredPlot& plot);
int SaveRecordingImage(const RecordOptions& options, recorders::XyRecorder& recorder,
                       DeferredPlot& plot);
int SaveRecordingImage(const RecordOptions& options, recorders::BitRecorder& recorder,
                       DeferredPlot& plot);

} // namespace cli
