#pragma once
// The hardware settings from trovela.ini (section "Hard"). Read once at start, never written.
#include <cstdint>
#include <string>
#include <vector>

namespace device {

struct Settings {
    int baudrate = 9600;
    int databits = 8;
    int stopbits = 1;
    std::uint8_t adc1 = 60;
    std::uint8_t adc2 = 58;
    std::uint8_t din = 211;
    std::uint8_t dout = 81;
    std::uint8_t aout = 64;
    std::uint8_t i2cADS1115 = 0x49;
    std::uint8_t i2cadc = 0x48;
    std::uint8_t i2cdac = 0x48;
    std::uint8_t i2cdout = 0x26;
    std::uint8_t i2cdin = 0x25;
    std::uint8_t i2clcd = 0x27;
    std::uint8_t i2cBH1750 = 0x23;
    std::string i2cBUS = "/dev/i2c-1";

    bool operator==(const Settings&) const = default;
};

// The values in force; detection may change adc1 and adc2 at run time.
Settings& CurrentSettings();

// Back to the defaults (tests).
void ResetSettings();

// Reads the keys of section "Hard" from the file at path into CurrentSettings(); a missing
// or unreadable file, a missing key or a value that is not a number keeps what was there.
// Every line counts on its own, indented or not; a line without "=" sets nothing.
void ReadSettingsFile(const std::string& path);

// Where trovela.ini is looked for, in this order: the working directory, the user's own
// configuration ($XDG_CONFIG_HOME/trovela, by default ~/.config/trovela), the machine's
// (/etc/trovela, for every account of a room).
std::vector<std::string> SettingsFileCandidates();
// The first of candidates that exists and is no directory; empty when there is none.
std::string FirstSettingsFile(const std::vector<std::string>& candidates);

// Reads the first settings file found among the candidates, and only that one.
void ReadSettings();

// Start-up: ReadSettings, then opens the I2C bus, selects the display and greets on it. Every
// failure is silent.
void LoadSettings();

} // namespace device
