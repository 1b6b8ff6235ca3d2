// The reset pulse, seen from outside: a pseudo-terminal has no modem lines to watch, so
// trovela --upload runs under strace, which shows every modem-line request and wait as the
// kernel gets it, refused or not.
#include "fake_bootloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The trace as a list of events: modem lines set and cleared, waits, bytes sent on the port.
std::vector<std::string> Events(const std::string& traceFile) {
    static const std::regex modemLine(R"(^ioctl\((\d+), TIOCMBI([CS]), \[TIOCM_(DTR|RTS)\]\))");
    static const std::regex wait(R"(nanosleep\(.*\{tv_sec=(\d+), tv_nsec=(\d+)\})");
    static const std::regex send(R"(^write\((\d+), "([^"]*)\")");
    std::vector<std::string> events;
    std::string port;
    std::ifstream trace(traceFile);
    std::smatch m;
    for (std::string line; std::getline(trace, line);) {
        if (std::regex_search(line, m, modemLine)) {
            port = m[1];
            events.push_back(m[3].str() + (m[2] == "C" ? " low" : " high"));
        } else if (std::regex_search(line, m, wait)) {
            const long ms = std::stol(m[1]) * 1000 + std::stol(m[2]) / 1000000;
            events.push_back("wait " + std::to_string(ms) + " ms");
        } else if (std::regex_search(line, m, send) && m[1] == port) {
            events.push_back("send " + m[2].str());
        }
    }
    return events;
}

TEST(ResetPulse, DropsDtrAndRtsFor250MsThenWaits50MsBeforeTheFirstSynchronisation) {
    // Refusing programming mode ends the upload soon after the part that matters here.
    FakeBootloader loader({.refuseProgramming = true});
    const std::string trace = testing::TempDir() + "reset_pulse_" + std::to_string(getpid());
    const std::string command = std::string(TROVELA_STRACE) +
                                " -qq -xx -e trace=ioctl,write,nanosleep,clock_nanosleep"
                                " -e signal=none -o '" +
                                trace + "' '" + TROVELA_EXECUTABLE + "' --upload " +
                                loader.PortName() + " --yes >/dev/null 2>&1";
    ASSERT_NE(std::system(command.c_str()), -1);

    auto events = Events(trace);
    std::remove(trace.c_str());
    const auto first = std::find(events.begin(), events.end(), "DTR low");
    ASSERT_NE(first, events.end()) << "no modem line request in the trace: may strace trace here?";
    events.erase(events.begin(), first);
    events.resize(std::min<std::size_t>(events.size(), 7));
    const std::vector<std::string> pulse{"DTR low",  "RTS low",    "wait 250 ms",    "DTR high",
                                         "RTS high", "wait 50 ms", "send \\x30\\x20"};
    EXPECT_EQ(events, pulse);
    EXPECT_EQ(loader.SyncRequests(), 2); // the refused requests did not stop the upload
}

} // namespace
