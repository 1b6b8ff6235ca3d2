// The main window on the simulation with the time recorder recording continuously at its
// fastest rate, sampled once a minute for resident memory, threads and open descriptors. A
// leak per sample or per saved recording shows as a rising column long before a school day
// has passed.
//
// soak_bench [MINUTES]   (default 30; run it in a scratch directory, which becomes the
// measurement directory, so every completed recording is saved there as a teacher's would be)
#include "app/main_window.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_recorder_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Figures {
    int minute = 0;
    long rssKb = 0;
    long threads = 0;
    long descriptors = 0;
    long savedFiles = 0;
};

long StatusField(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

Figures Sample(int minute) {
    Figures f;
    f.minute = minute;
    f.rssKb = StatusField("VmRSS");
    f.threads = StatusField("Threads");
    f.descriptors = static_cast<long>(
        QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    f.savedFiles = static_cast<long>(QDir::current().entryList({"TY*.txt"}, QDir::Files).size());
    return f;
}

void Print(const Figures& f) {
    std::printf("| %d | %.1f | %ld | %ld | %ld |\n", f.minute,
                static_cast<double>(f.rssKb) / 1024.0, f.threads, f.descriptors, f.savedFiles);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int minutes = argc >= 2 ? std::stoi(argv[1]) : 30;

    TForm1 window{QString()};
    recorders::SetMeasurementDirectory(QDir::currentPath().toStdString() + "/");
    window.show();
    recorders::TimeRecorderPage* page = window.TabSheet3;
    window.PageControl1->setCurrentWidget(page);
    page->Timeyt->setCurrentIndex(0); // "1 Sekunde": the shortest interval of the table
    page->ytdauer->setChecked(true);
    page->ButtonYT->click();
    std::printf("# interval %d ms, platform %s\n", page->YTtimer->interval(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("| minute | RSS (MB) | threads | descriptors | saved recordings |\n");
    std::printf("|---|---|---|---|---|\n");

    int minute = 0;
    Print(Sample(minute));
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        Print(Sample(++minute));
        if (minute >= minutes) application.quit();
    });
    sampler.start(std::chrono::minutes(1));
    const int result = application.exec();
    std::printf("# still recording: %s\n", page->ButtonYT->text() == "&Stop" ? "yes" : "no");
    return result;
}
