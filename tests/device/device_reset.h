#pragma once
// Every device module back to its state at start, so each test begins like a fresh process.
#include "device/clock.h"
#include "device/facade.h"
#include "device/lcd.h"
#include "device/port_discovery.h"
#include "device/serial_port.h"
#include "device/settings.h"

inline void ResetDevice() {
    device::ClosePort();
    device::ResetFacade();
    device::ResetSettings();
    device::ResetLcd();
    device::ResetDeviceRoots();
    device::SetMillisecondClock({});
}
