#include "interpreter_fixture.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/settings.h"
#include "lang/execute_step.h"
#include "lang/interpreter_state.h"

#include <memory>

namespace test {

void InterpreterFixture::SetUp() {
    lang::ResetInterpreter();
    device::ResetFacade();
    device::ResetLcd();
    device::ResetSettings();
    device::SetMillisecondClock([this] { return now; });
    device::SetWallClock([this] { return wall; });
    auto fake = std::make_unique<FakeChips>();
    chips = fake.get();
    device::SetI2cBackend(std::move(fake));
    // As at start-up: the display is the selected address between transfers.
    device::I2cSelect(device::CurrentSettings().i2clcd);
}

void InterpreterFixture::TearDown() {
    device::SetI2cBackend(nullptr);
    device::SetMillisecondClock({});
    device::SetWallClock({});
    lang::ResetInterpreter();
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
        if (!Step()) return steps;
    }
    return -1;
}

} // namespace test
