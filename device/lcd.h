#pragma once
// The 4x20 character display behind a PCF8574 expander at i2clcd, driven in 4-bit mode.
// Writes go to whatever address is selected, which is the display's between transfers.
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

// Backlight bit as last set (0x08 or 0); tests reset it.
std::uint8_t LcdBacklightBit();
void ResetLcd();

} // namespace device
