// Starts two programs alternately on the X server of $DISPLAY and times, from the fork to the
// first damage event of a window the program created, how long each takes to its first paint.
// The X server sees the pixels arrive, so nothing inside the programs is trusted or changed.
// Peak RSS comes from wait4 after the program has run on for a moment and been terminated.
//
//   first_paint_bench ROUNDS PROGRAM REFERENCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double firstPaintMs = -1;
    long peakRssKb = 0;
};

// Windows vanish under our feet when a program ends; their damage objects go with them.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    while (!XPending(display)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    XNextEvent(display, &event);
    return true;
}

Start RunOnce(Display* display, int damageBase, const char* program) {
    XSync(display, True); // forget what the previous program left behind
    Start result;
    const auto forked = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::set<Window> created;
    const auto deadline = forked + std::chrono::seconds(10);
    XEvent event;
    while (result.firstPaintMs < 0 && NextEvent(display, event, deadline)) {
        if (event.type == CreateNotify) {
            created.insert(event.xcreatewindow.window);
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            XFlush(display);
        } else if (event.type == damageBase + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (created.count(damage->drawable))
                result.firstPaintMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - forked).count();
        }
    }
    // Let it settle as a user would see it, then end it and read its peak memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakRssKb = usage.ru_maxrss;
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    std::vector<double> paintMs;
    std::vector<double> rssMb;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM REFERENCE\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    int damageBase = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageBase, &damageError)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const char* programs[2] = {argv[2], argv[3]};
    Figures figures[2];
    for (int round = 0; round < rounds; ++round) {
        // Alternate which one goes first, so that neither always finds the caches warmer.
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            const Start start = RunOnce(display, damageBase, programs[which]);
            if (start.firstPaintMs < 0) {
                std::fprintf(stderr, "%s: no paint within 10 s\n", programs[which]);
                return 1;
            }
            figures[which].paintMs.push_back(start.firstPaintMs);
            figures[which].rssMb.push_back(static_cast<double>(start.peakRssKb) / 1024.0);
        }
    }

    const double medians[2] = {Median(figures[0].paintMs), Median(figures[1].paintMs)};
    const double minima[2] = {
        *std::min_element(figures[0].paintMs.begin(), figures[0].paintMs.end()),
        *std::min_element(figures[1].paintMs.begin(), figures[1].paintMs.end())};
    const double rss[2] = {Median(figures[0].rssMb), Median(figures[1].rssMb)};
    std::printf("| program | first paint median (ms) | minimum (ms) | peak RSS median (MB) |\n");
    std::printf("|---|---|---|---|\n");
    for (int i = 0; i < 2; ++i)
        std::printf("| %s | %.1f | %.1f | %.1f |\n", i == 0 ? "trovela" : "bare window", medians[i],
                    minima[i], rss[i]);
    std::printf("| ratio / difference | %.2f | %.2f | %+.1f |\n", medians[0] / medians[1],
                minima[0] / minima[1], rss[0] - rss[1]);
    std::printf("\n%d rounds, each program started %d times, alternating.\n", rounds, rounds);
    XCloseDisplay(display);
    return 0;
}
