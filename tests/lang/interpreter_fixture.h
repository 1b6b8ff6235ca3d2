#pragma once
// Interpreter state, facade and clocks reset; fake chips on the bus; a virtual millisecond
// clock that the fixture advances by one tick after every step.
#include "fake_chips.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace test {

class InterpreterFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "PROGRAMM", the given lines, "ENDE.".
    static std::vector<std::string> Program(const std::vector<std::string>& statements);

    // Steps from line 0 as a run does; the number of steps until the program ended, or -1
    // when it still runs after maxSteps.
    int Run(const std::vector<std::string>& program, int maxSteps = 2000);
    // One step, then the clock advances by one tick.
    bool Step();

    FakeChips* chips = nullptr;
    RecordingHost host;
    std::uint32_t now = 0;
    std::uint32_t tick = 200;
    std::time_t wall = 1000;
};

} // namespace test
