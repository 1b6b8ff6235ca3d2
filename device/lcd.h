#pragma once
// The 4x20 character display behind a PCF8574 expander at i2clcd, driven in 4-bit mode.
// Writes go to whatever address is selected, which is the display's between transfers.
// Every byte for the expander also goes to the virtual display, bus or no bus.
#include "hd44780.h"

#include <cstdint>
#include <string>

namespace device {

void LcdPulseNibble(std::uint8_t bits);
void LcdSendByte(std::uint8_t value, std::uint8_t registerSelect);
void LcdCommand(std::uint8_t command);
void LcdSetCursor(int column, int row);
void LcdWriteText(const std::string& text);
void LcdWriteLine(int column, int row, const std::string& text);
void LcdHome();
void LcdClear();
void LcdBacklight(bool on);
void LcdOff();

// The standard HD44780 power-up sequence into 4-bit mode, two lines, display on.
void LcdInitialise();

// The greeting at start: "Willkommen bei" / "TrovelaAmberKite".
void LcdGreeting();

// Display cleared and dark, bus closed, serial port closed.
void HardwareShutdown();

// The display text with the character generator's codes for umlauts, ß, ° and µ.
std::string LcdMapText(const std::string& text);

// The display shown in the window, fed with every expander byte the driver writes. Read its
// ScreenText() and Backlight(); Version() and SetOnChange() tell a widget when to repaint.
Hd44780& VirtualDisplay();

// The presence probe of the one-second timer: select i2clcd and read one byte. A display that
// answers after it was absent is in its power-up state and gets the initialisation and a
// clear. Leaves i2clcd selected; true when the display answered.
bool LcdProbe();

// Backlight bit as last set (0x08 or 0); tests reset it.
std::uint8_t LcdBacklightBit();
// Driver state and virtual display as at start (tests).
void ResetLcd();

} // namespace device
