/*
 * Resets the interpreter and the device layer for each test, puts fake chips on a bus and drives
 * programs on a clock that the test owns. SetUp wires the device clocks to now and wall, so time
 * moves only when Step or a test changes them. Run loads a program and calls Step until a step
 * reports the end; the chips and the host then hold what the test inspects.
 */
#include "interpreter_fixture.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/settings.h"
#include "lang/execute_step.h"
#include "lang/interpreter_state.h"

#include <algorithm>

namespace test {

int RisingConverter::Read(std::uint8_t* data, std::size_t count) {
    const int n = Pcf8591::Read(data, count);
    // Raised only after the read, so this read still converts the old level. a_ keeps the full sum
    // while the pin gets its low eight bits: 250 with a rise of 10 stores 260 and applies 4.
    SetA(a_ + rise_);
    return n;
}

void InterpreterFixture::SetUp() {
    lang::ResetInterpreter();
    device::ResetFacade();
    device::ResetLcd();
    device::ResetSettings();
    device::SetMillisecondClock([this] { return now; });
    device::SetWallClock([this] { return wall; });
    const device::Settings& settings = device::CurrentSettings();
    inputPort = bus.Add<fake_i2c::Pcf8574>(settings.i2cdin);
    outputPort = bus.Add<fake_i2c::Pcf8574>(settings.i2cdout);
    converter = bus.Add<RisingConverter>(settings.i2cadc);
    // Inputs read as 0 until a test applies levels; the pins of a PCF8574 idle high.
    inputPort->SetPins(0);
    device::I2cOpen(device::CurrentSettings().i2cBUS);
    // As at start-up: the display is the selected address between transfers.
    device::I2cSelect(settings.i2clcd);
    SetAnalog(0, 0);
}

void InterpreterFixture::TearDown() {
    device::I2cClose();
    // The clock lambdas hold a pointer to this fixture, so they have to go before it is destroyed.
    device::SetMillisecondClock({});
    device::SetWallClock({});
    lang::ResetInterpreter();
}

void InterpreterFixture::SetAnalog(int a, int b) {
    converter->SetA(a);
    converter->SetInput(RisingConverter::kInputB, static_cast<std::uint8_t>(b));
    // The facade's own command: the channel of A first, auto-increment; the read's last
    // conversion is input B, which the next read returns first.
    const std::uint8_t command = 0x45;
    std::uint8_t conversions[4];
    converter->Write(&command, 1);
    converter->Read(conversions, 4);
    // The priming read has already added the rise; setting A again lets the test's first reading
    // start at a.
    converter->SetA(a);
}

int InterpreterFixture::ConverterReads() const {
    const std::uint8_t address = device::CurrentSettings().i2cadc;
    return static_cast<int>(
        std::count_if(bus.Log().begin(), bus.Log().end(), [&](const fake_i2c::Transaction& t) {
            return t.address == address && !t.write && t.acknowledged && t.bytes.size() == 4;
        }));
}

std::shared_ptr<fake_i2c::Hd44780Display> InterpreterFixture::AddDisplay() {
    auto display = bus.Add<fake_i2c::Hd44780Display>(device::CurrentSettings().i2clcd);
    device::LcdInitialise();
    // Drops the instructions of the initialisation, so a test counts only those its program
    // causes.
    display->ClearInstructions();
    return display;
}

std::vector<std::string> InterpreterFixture::Program(const std::vector<std::string>& statements) {
    std::vector<std::string> lines = {"PROGRAMM"};
    lines.insert(lines.end(), statements.begin(), statements.end());
    lines.push_back("ENDE.");
    return lines;
}

bool InterpreterFixture::Step() {
    const bool goOn = lang::ExecuteStep(host.program, host);
    now += tick;
    return goOn;
}

int InterpreterFixture::Run(const std::vector<std::string>& program, int maxSteps) {
    host.program = program;
    lang::Interpreter().ProgramCounter = 0;
    lang::Interpreter().MarkedLine = 0;
    for (int steps = 1; steps <= maxSteps; ++steps) {
        // The step that ends the program counts too: a program of one line returns 1.
        if (!Step()) return steps;
    }
    return -1;
}

} // namespace test
