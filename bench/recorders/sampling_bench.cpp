// The time recorder on " 10 Sekunden" (20 ms, 500 samples) with the simulation, inside the
// main window and driven by its event loop (the port scan of TimerCOM included): samples
// taken, intervals between them, time to completion. Then the cost of one tick with a nearly
// full diagram. Prints a Markdown table.
#include "answering_bus.h"
#include "app/main_window.h"
#include "recorders/time_recorder_page.h"

#include "controls/diagramm.h"
#include "device/i2c_bus.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void RunTenSeconds(recorders::TimeRecorderPage& page) {
    QEventLoop loop;
    const auto start = Clock::now();
    page.ButtonYT->click();
    QTimer poll;
    poll.callOnTimeout([&] {
        if (page.ButtonYT->text() == "&Start") loop.quit();
    });
    poll.start(50);
    loop.exec();
    const double total = Ms(Clock::now() - start);

    const auto samples = page.Recorder().Samples();
    std::vector<double> intervals;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        intervals.push_back(samples[i].t - samples[i - 1].t);
    }
    std::printf("| samples counted (plan 501) | %zu (%.1f %%) |\n", samples.size(),
                100.0 * static_cast<double>(samples.size()) / 501);
    std::printf("| interval median / 5 %% / 95 %% / max | %.0f / %.0f / %.0f / %.0f ms |\n",
                Median(intervals), Percentile(intervals, 0.05), Percentile(intervals, 0.95),
                *std::max_element(intervals.begin(), intervals.end()));
    std::printf("| click to completion (plan 10000 ms) | %.0f ms |\n", total);
}

// Both durations count 1500 points; the ticks are called directly, so the timer never fires.
constexpr int kTwentyMinutes = 11; // 800 ms: no automatic save
constexpr int kOneDay = 22;        // 57.6 s: every tick ends with the automatic save

void TickCost(recorders::TimeRecorderPage& page, int durationItem, const char* what) {
    page.Timeyt->setCurrentIndex(durationItem);
    page.ytchannel->setCurrentIndex(2);
    page.ButtonYT->click();
    for (int i = 0; i < 1400; ++i)
        page.YTtimerTimer();
    std::vector<double> costs;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        page.YTtimerTimer();
        costs.push_back(Ms(Clock::now() - start));
    }
    const auto start = Clock::now();
    page.ytDiagram->Repaint();
    const double repaint = Ms(Clock::now() - start);
    std::printf("| one tick at n = %d, %s (median of 50) | %.3f ms |\n", page.Recorder().Count(),
                what, Median(costs));
    std::printf("| repaint of that diagram (2 curves) | %.1f ms |\n", repaint);
    page.ButtonYT->click();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TForm1 window;
    window.show();
    window.PageControl1->setCurrentWidget(window.TabSheet3);
    recorders::TimeRecorderPage& page = *window.TabSheet3;
    std::printf("| %s, window %d x %d | |\n|---|---|\n",
                QApplication::platformName().toUtf8().constData(), window.width(), window.height());
    RunTenSeconds(page);
    TickCost(page, kTwentyMinutes, "simulation, \" 20 Minuten\"");
    TickCost(page, kOneDay, "simulation, \" 24 Stunden\" with the automatic save");
    device::SetI2cBackend(std::make_unique<AnsweringBus>(7));
    TickCost(page, kTwentyMinutes, "converter answering at once, \" 20 Minuten\"");
    device::SetI2cBackend(nullptr);
    return 0;
}
