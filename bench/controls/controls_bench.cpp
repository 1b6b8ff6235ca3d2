// Paint cost of the instrument controls, each beside a bare QPainter drawing the same lines on an
// image of the same size, so that the figures compare the controls' own overhead (grid, labels,
// coordinate maps, backing image, copy to the screen) on whatever machine runs them.
#include "controls/anal.h"
#include "controls/anal_geometry.h"
#include "controls/diagramm.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr QSize kDiagramSize(800, 500);
constexpr int kTimeSegments = 1500; // per curve: the longest recording has 1501 samples
// 8192 points joined in order make 8191 lines.
constexpr int kXySegments = 8191;

struct Segment {
    double x1, y1, x2, y2;
};
struct Curve {
    QColor color;
    std::vector<Segment> segments;
};

// Two channels of a 20-minute recording, in seconds and volts.
std::vector<Curve> TimeRecording() {
    std::vector<Curve> curves{{QColor(0, 120, 215), {}}, {QColor(255, 0, 0), {}}};
    // Truncating to whole counts gives the curve steps; 51 counts are one volt. At i = 0 raw is
    // 127, which is 2.49 V, and the sine keeps raw between 7 and 247. Channel 1 swings more
    // slowly, by t / 65 instead of t / 40.
    auto sample = [](int channel, int i) {
        const double t = i * 0.8;
        const int raw = static_cast<int>(127.5 + 120 * std::sin(t / (40.0 + 25 * channel)));
        return std::pair{t, raw / 51.0};
    };
    // Each segment starts where the one before it ended. The last sample, i = 1500, lies at 1200
    // s, the xmax of kTimeSetup.
    for (int c = 0; c < 2; ++c) {
        for (int i = 1; i <= kTimeSegments; ++i) {
            const auto [t0, v0] = sample(c, i - 1);
            const auto [t1, v1] = sample(c, i);
            curves[c].segments.push_back({t0, v0, t1, v1});
        }
    }
    return curves;
}

// A full XY recording: a slowly turning Lissajous figure in volts.
std::vector<Curve> XyRecording() {
    std::vector<Curve> curves{{QColor(255, 0, 0), {}}};
    // The two axes swing at different rates and with a phase offset. Both stay between 7 and 247
    // counts, 0.14 to 4.84 V, inside the 5 V axes.
    auto point = [](int i) {
        const int a = static_cast<int>(127.5 + 120 * std::sin(i * 0.011));
        const int b = static_cast<int>(127.5 + 120 * std::sin(i * 0.017 + 0.5));
        return std::pair{a / 51.0, b / 51.0};
    };
    for (int i = 1; i <= kXySegments; ++i) {
        const auto [x0, y0] = point(i - 1);
        const auto [x1, y1] = point(i);
        curves[0].segments.push_back({x0, y0, x1, y1});
    }
    return curves;
}

struct DiagramSetup {
    double xmax, xdiv;
    const char* captionX;
};

// The diagram as a recorder configures it, redrawing `curves` in OnPainted.
class RecorderDiagram {
public:
    // Sets the scales and the paint callback before the diagram is shown, then handles the pending
    // events so that the work of showing it is not left for the timed loop. The callback holds
    // this, so the object must stay where it was built.
    RecorderDiagram(std::vector<Curve> curves, const DiagramSetup& setup)
        : curves_(std::move(curves)) {
        d_.resize(kDiagramSize);
        d_.SetXmax(setup.xmax);
        d_.SetXdiv(setup.xdiv);
        d_.SetYmax(5);
        d_.SetCaptionX(setup.captionX);
        d_.SetCaptionY("V");
        d_.OnPainted = [this](TDiagramm* d) {
            for (const Curve& c : curves_) {
                d->SetColorLine(c.color);
                for (const Segment& s : c.segments)
                    d->DrawLine(s.x1, s.y1, s.x2, s.y2);
            }
        };
        d_.show();
        QCoreApplication::processEvents();
    }
    // repaint() paints before it returns, while update() would only queue a paint that the timed
    // loop might not see.
    void FullRepaint() {
        d_.Invalidate();
        d_.repaint();
    }
    // The same lines in pixels, for the bare drawing.
    std::vector<std::pair<QColor, std::vector<QLine>>> PixelLines() const {
        // Uses the diagram's own coordinate maps, so both drawings cover the same pixels. Callers
        // do this outside the timed loop, which keeps the mapping out of the bare figure.
        std::vector<std::pair<QColor, std::vector<QLine>>> out;
        for (const Curve& c : curves_) {
            std::vector<QLine> lines;
            for (const Segment& s : c.segments)
                lines.emplace_back(d_.XToPixel(s.x1), d_.YToPixel(s.y1), d_.XToPixel(s.x2),
                                   d_.YToPixel(s.y2));
            out.emplace_back(c.color, std::move(lines));
        }
        return out;
    }

private:
    // Declared before d_, so it is destroyed after it and outlives the callback that reads it.
    std::vector<Curve> curves_;
    TDiagramm d_;
};

// The painter lives inside the loop, so opening it and clearing the image count as part of each
// drawing; end() closes it before the pixels are handed to DoNotOptimize.
void BareLines(benchmark::State& state,
               const std::vector<std::pair<QColor, std::vector<QLine>>>& curves) {
    QImage image(kDiagramSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        for (const auto& [color, lines] : curves) {
            QPen pen(color, 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            for (const QLine& l : lines)
                p.drawLine(l);
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

const DiagramSetup kTimeSetup{1200, 100, "s"};
const DiagramSetup kXySetup{5, 0.5, "V"};

void BM_Diagram_TimeRecorder(benchmark::State& state) {
    RecorderDiagram diagram(TimeRecording(), kTimeSetup);
    for (auto _ : state)
        diagram.FullRepaint();
}

void BM_Bare_TimeRecorder(benchmark::State& state) {
    // The diagram is built only to supply the pixel lines; its own repaint happens before the
    // timed loop.
    RecorderDiagram diagram(TimeRecording(), kTimeSetup);
    diagram.FullRepaint();
    BareLines(state, diagram.PixelLines());
}

void BM_Diagram_XyRecorder(benchmark::State& state) {
    RecorderDiagram diagram(XyRecording(), kXySetup);
    for (auto _ : state)
        diagram.FullRepaint();
}

void BM_Bare_XyRecorder(benchmark::State& state) {
    RecorderDiagram diagram(XyRecording(), kXySetup);
    diagram.FullRepaint();
    BareLines(state, diagram.PixelLines());
}

void BM_Anal_Paint(benchmark::State& state) {
    TAnal anal;
    // BM_Bare_Anal points its needle at the same 128, so change both together.
    anal.SetValue(128);
    anal.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        anal.repaint();
}

// The meter's own drawing without the control: the two areas, the ticks and the needle of the
// default scale, and the same texts.
void BM_Bare_Anal(benchmark::State& state) {
    const controls::AnalGeometry g = controls::ComputeAnalGeometry(190, 145);
    std::vector<QLine> lines;
    // Six long ticks at 45, 63, up to 135 degrees, and halfway between them five short ones at 54,
    // 72, up to 126 degrees; none follows the last long tick, hence i < 5.
    for (int i = 0; i <= 5; ++i) {
        const double a = 45 + 18.0 * i;
        lines.emplace_back(controls::AnalPoint(g, a, 0.86), controls::AnalPoint(g, a, 1.0));
        if (i < 5)
            lines.emplace_back(controls::AnalPoint(g, a + 9, 0.92),
                               controls::AnalPoint(g, a + 9, 0.86));
    }
    // The 0 to 255 range covers 90 degrees from 45, so 128 lands at about 90.2 degrees, just past
    // the middle.
    const QLine needle(QPoint(g.cx, g.cy), controls::AnalPoint(g, 45 + 90.0 * 128 / 255, 1.0));
    const QStringList texts{"Volt", "0", "1", "2", "3", "4", "5", "Volt", "128"};
    QImage image(190, 145, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(0, 0, 190, g.ys, Qt::white);
        p.setPen(Qt::black);
        for (const QLine& l : lines)
            p.drawLine(l);
        for (int i = 0; i < texts.size(); ++i)
            p.drawText(10 + 15 * i, 20, texts[i]);
        p.drawLine(needle);
        p.fillRect(0, g.ys, 190, 145 - g.ys, Qt::gray);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Diagram_TimeRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_TimeRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diagram_XyRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_XyRecorder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Anal_Paint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_Anal)->Unit(benchmark::kMicrosecond);

// Keeps the median real and CPU time of each benchmark, in milliseconds, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> medians;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Single runs and the other aggregates, such as the mean, are skipped; without
            // repetitions there is no median and the map stays empty.
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            // Benchmarks are registered in different units. The multiplier is units per second, so
            // for microseconds the factor is 1e3 / 1e6 and 250 µs becomes 0.25 ms; for
            // milliseconds it is 1.
            const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            medians[r.run_name.function_name] = {r.GetAdjustedRealTime() * toMs,
                                                 r.GetAdjustedCPUTime() * toMs};
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatios(const std::map<std::string, RatioReporter::Times>& t) {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_Diagram_TimeRecorder", "BM_Bare_TimeRecorder"},
        {"BM_Diagram_XyRecorder", "BM_Bare_XyRecorder"},
        {"BM_Anal_Paint", "BM_Bare_Anal"},
    };
    std::printf("\n| paint | control real / CPU (ms) | bare QPainter real / CPU (ms) | ratio real "
                "/ CPU |\n|---|---|---|---|\n");
    for (const auto& [control, bare] : pairs) {
        // A filter on the command line can leave out one half of a pair, and at() would then
        // throw.
        if (!t.contains(control) || !t.contains(bare)) continue;
        const auto& c = t.at(control);
        const auto& b = t.at(bare);
        // control + 3 skips the "BM_" prefix, which each control name in pairs must therefore
        // have.
        std::printf("| %s | %.3f / %.3f | %.3f / %.3f | %.2f / %.2f |\n", control + 3, c.real,
                    c.cpu, b.real, b.cpu, c.real / b.real, c.cpu / b.cpu);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Both variables must be set before QApplication reads them. The platform is only a default,
    // but the scale is forced to 1, so that the environment cannot give the widgets more pixels
    // than the plain images have.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    // Removes the Qt options it knows from argv, so it comes before the copy that is passed to the
    // benchmark library.
    QApplication app(argc, argv);
    // Medians of interleaved repetitions, so that load from other processes on a shared machine
    // hits the control and the bare drawing alike. Options given on the command line come after
    // these and win.
    std::vector<char*> args(argv, argv + argc);
    // Named variables, because args keeps pointers into their characters, which must stay valid
    // while Initialize reads them.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions.data(), interleave.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintRatios(reporter.medians);
    return 0;
}
