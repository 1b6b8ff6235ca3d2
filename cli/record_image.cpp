// The diagram of a headless recording: the recorder's own tab, set up as the user would set it
// (voltage switch first, then the tab's lists), draws it without a display.
#include "record_command.h"

#include "controls/diagramm.h"
#include "device/safe_file.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/diagram_plot.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QBuffer>
#include <QByteArray>
#include <QComboBox>

#include <cerrno>
#include <functional>

namespace cli {
namespace {

constexpr int kImageWidth = 800;
constexpr int kImageHeight = 500;

// The tab's diagram repaints with the headless recorder's samples in place of its own.
int PaintAndSave(TDiagramm* diagram, DeferredPlot& plot, const std::function<void()>& painted,
                 const std::string& path) {
    recorders::DiagramPlot target(diagram);
    plot.target = &target;
    diagram->OnPainted = [&](TDiagramm*) { painted(); };
    diagram->resize(kImageWidth, kImageHeight);
    diagram->Repaint();
    diagram->OnPainted = nullptr;
    plot.target = nullptr;
    // Encoded whole before the file is touched, then saved as any file: a full disk or a kill
    // leaves the older picture, never a cut one.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!diagram->Image().save(&buffer, "PNG")) return ENOMEM;
    return device::SaveFileSafely(path, std::string_view(png.constData(), png.size()));
}

template <typename Page>
void ApplyVoltage(Page& page, const RecordOptions& options) {
    if (options.threeVolt) page.ApplyVoltageMode(recorders::RangesForVoltageMode(true));
}

} // namespace

int SaveRecordingImage(const RecordOptions& options, recorders::TimeRecorder& recorder,
                       DeferredPlot& plot) {
    recorders::TimeRecorderPage page({});
    ApplyVoltage(page, options);
    page.Timeyt->setCurrentIndex(options.durationItem);
    page.ytchannel->setCurrentIndex(options.channel);
    return PaintAndSave(
        page.ytDiagram, plot, [&] { recorder.Painted(); }, options.image);
}

int SaveRecordingImage(const RecordOptions& options, recorders::XyRecorder& recorder,
                       DeferredPlot& plot) {
    recorders::XyRecorderPage page({});
    ApplyVoltage(page, options);
    page.xytime->setCurrentIndex(options.rate);
    page.ComboBoxXYX->setCurrentIndex(options.xChannel);
    page.ComboBoxXYY->setCurrentIndex(options.yChannel);
    return PaintAndSave(
        page.xyDiagram, plot, [&] { recorder.Painted(); }, options.image);
}

int SaveRecordingImage(const RecordOptions& options, recorders::BitRecorder& recorder,
                       DeferredPlot& plot) {
    recorders::BitRecorderPage page({});
    page.ddtime->setCurrentIndex(options.durationItem);
    return PaintAndSave(
        page.ddDiagram, plot, [&] { recorder.Painted(); }, options.image);
}

} // namespace cli
