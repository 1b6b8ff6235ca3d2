#pragma once
// Interpreter state, facade and clocks reset; an input port, an output port and a PCF8591 on
// the fake bus; a virtual millisecond clock that the fixture advances by one tick after every
// step.
#include "fake_i2c/chips.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace test {

// A PCF8591 whose input A rises after every conversion read, to tell two readings apart.
class RisingConverter : public fake_i2c::Pcf8591 {
public:
    // The facade reads A-Eingang from input 3 and B-Eingang from input 0.
    static constexpr int kInputA = 3;
    static constexpr int kInputB = 0;

    void SetA(int value) {
        a_ = value;
        SetInput(kInputA, static_cast<std::uint8_t>(a_));
    }
    void SetRise(int rise) { rise_ = rise; }
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    int a_ = 0;
    int rise_ = 0;
};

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

    // Sets the inputs of the converter. The chip returns the previous conversion first: one
    // read primes it, as the readings of a running program always follow one another.
    void SetAnalog(int a, int b);
    // Conversion reads that the facade made (the probe's one-byte reads not counted).
    int ConverterReads() const;
    // Plugs in the character display and initialises it, as loading the settings does.
    std::shared_ptr<fake_i2c::Hd44780Display> AddDisplay();

    fake_i2c::FakeI2cBus bus;
    std::shared_ptr<fake_i2c::Pcf8574> inputPort;
    std::shared_ptr<fake_i2c::Pcf8574> outputPort;
    std::shared_ptr<RisingConverter> converter;
    RecordingHost host;
    std::uint32_t now = 0;
    std::uint32_t tick = 200;
    std::time_t wall = 1000;
};

} // namespace test
