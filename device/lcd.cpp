#include "lcd.h"

#include "clock.h"
#include "facade.h"
#include "i2c_bus.h"
#include "serial_port.h"
#include "settings.h"

#include <array>
#include <string_view>

namespace device {
namespace {

constexpr std::uint8_t kEnable = 0x04;
constexpr std::uint8_t kBacklight = 0x08;
constexpr std::array<std::uint8_t, 4> kRowStart = {0x00, 0x40, 0x14, 0x54};

struct LcdState {
    std::uint8_t backlight = 0;
    bool answered = false; // the expander took the last byte
    // A byte went unanswered since the last initialisation: a display that answers again may
    // have been unplugged and is then back in its power-up state.
    bool absentSinceInit = false;
    bool initialising = false;
};

LcdState& State() {
    static LcdState state;
    return state;
}

void WriteExpander(std::uint8_t value) {
    VirtualDisplay().Write(value);
    LcdState& state = State();
    state.answered = I2cWrite({value}) == 1;
    if (!state.answered) state.absentSinceInit = true;
}

void SendNibbles(std::uint8_t value, std::uint8_t registerSelect) {
    LcdPulseNibble(registerSelect | (value & 0xF0));
    LcdPulseNibble(registerSelect | static_cast<std::uint8_t>((value & 0x0F) << 4));
}

// A newly plugged display shows garbage until it is initialised; a clear removes what it
// picked up meanwhile.
void Reinitialise() {
    LcdInitialise();
    LcdClear();
}

bool DisplayCameBack() {
    const LcdState& state = State();
    return state.absentSinceInit && state.answered && !state.initialising;
}

// The controller needs time between strobes and after a clear; without a display there is
// nothing to wait for, and headless runs and tests would only crawl.
void SettleDisplay(unsigned milliseconds) {
    if (State().answered) SleepMilliseconds(milliseconds);
}

} // namespace

void LcdPulseNibble(std::uint8_t bits) {
    // The controller latches the data lines on the falling edge of the enable strobe.
    WriteExpander(bits | kEnable | State().backlight);
    SettleDisplay(1);
    WriteExpander((bits & ~kEnable) | State().backlight);
    SettleDisplay(1);
}

void LcdSendByte(std::uint8_t value, std::uint8_t registerSelect) {
    SendNibbles(value, registerSelect);
    // Whatever part of this byte a display that just came back took, the initialisation
    // brings it into step from any state; then the byte goes again, whole.
    if (!DisplayCameBack()) return;
    Reinitialise();
    SendNibbles(value, registerSelect);
}

void LcdCommand(std::uint8_t command) {
    LcdSendByte(command, 0);
}

void LcdSetCursor(int column, int row) {
    LcdCommand(
        static_cast<std::uint8_t>(0x80 + kRowStart[static_cast<unsigned>(row) % 4] + column));
}

std::string LcdMapText(const std::string& text) {
    struct Mapping {
        std::string_view utf8;
        char code;
    };
    static constexpr Mapping kMappings[] = {
        {"ü", '\xF5'}, {"Ü", '\xF5'}, {"ä", '\xE1'}, {"Ä", '\xE1'}, {"ö", '\xEF'},
        {"Ö", '\xEF'}, {"ß", '\xE2'}, {"°", '\xDF'}, {"µ", '\xE4'},
    };
    std::string out = text;
    for (const Mapping& m : kMappings) {
        for (std::size_t at = out.find(m.utf8); at != std::string::npos;
             at = out.find(m.utf8, at + 1))
            out.replace(at, m.utf8.size(), 1, m.code);
    }
    return out;
}

void LcdWriteText(const std::string& text) {
    for (const char c : LcdMapText(text))
        LcdSendByte(static_cast<std::uint8_t>(c), 1);
}

void LcdWriteLine(int column, int row, const std::string& text) {
    LcdSetCursor(column, row);
    LcdWriteText(text);
}

void LcdHome() {
    LcdCommand(0x02);
}

void LcdClear() {
    LcdCommand(0x01);
    SettleDisplay(10);
    LcdHome();
    SettleDisplay(2);
}

void LcdBacklight(bool on) {
    State().backlight = on ? kBacklight : 0;
    WriteExpander(State().backlight);
}

void LcdOff() {
    LcdClear();
    LcdBacklight(false);
}

void LcdInitialise() {
    LcdState& state = State();
    state.initialising = true;
    state.absentSinceInit = false;
    // After power-up the controller is in 8-bit mode; three "8-bit" function sets bring it to
    // a known state from any mode, then it is switched to 4 bits.
    LcdPulseNibble(0x30);
    SettleDisplay(5);
    LcdPulseNibble(0x30);
    LcdPulseNibble(0x30);
    LcdPulseNibble(0x20);
    LcdCommand(0x28); // 4 bits, two lines, 5x8 dots
    LcdCommand(0x0C); // display on, no cursor
    LcdCommand(0x06); // entry mode: increment, no shift
    state.initialising = false;
}

bool LcdProbe() {
    const bool present = I2cProbe(CurrentSettings().i2clcd);
    if (!present)
        State().absentSinceInit = true;
    else if (State().absentSinceInit)
        Reinitialise();
    return present;
}

void LcdGreeting() {
    LcdInitialise();
    LcdClear();
    LcdSetCursor(0, 0);
    LcdWriteText("Willkommen bei");
    LcdBacklight(true);
    LcdWriteLine(0, 1, "TrovelaAmberKite");
}

void HardwareShutdown() {
    SwitchOutputsOff();
    LcdOff();
    I2cClose();
    ClosePort();
}

std::uint8_t LcdBacklightBit() {
    return State().backlight;
}

Hd44780& VirtualDisplay() {
    static Hd44780 display;
    return display;
}

void ResetLcd() {
    State() = LcdState{};
    VirtualDisplay().PowerUp();
}

} // namespace device
