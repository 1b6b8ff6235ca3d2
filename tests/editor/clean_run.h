#pragma once
// Interpreter, facade, display and clock as at process start, before a page takes its
// controls' state; the clock reads the given tick count.
#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/settings.h"
#include "lang/interpreter_state.h"
#include "ui/key_state.h"

#include <cstdint>

struct CleanRun {
    explicit CleanRun(const std::uint32_t& now) {
        lang::ResetInterpreter();
        device::ResetFacade();
        device::ResetLcd();
        device::ResetSettings();
        device::SetMillisecondClock([&now] { return now; });
    }
    ~CleanRun() {
        ui::SetCtrlKeySource({});
        device::I2cClose();
        device::SetMillisecondClock({});
        lang::ResetInterpreter();
    }
};
