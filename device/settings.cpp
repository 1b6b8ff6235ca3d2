#include "settings.h"

#include "i2c_bus.h"
#include "lcd.h"

#include <charconv>
#include <cstdint>
#include <ini.h>
#include <optional>
#include <strings.h>

namespace device {
namespace {

Settings& Stored() {
    static Settings settings;
    return settings;
}

// Decimal, or hexadecimal after a leading "$"; an optional sign; nothing after the digits.
std::optional<std::int64_t> ParseNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value > 0xFFFFFFFFLL) return std::nullopt;
    return negative ? -value : value;
}

struct Key {
    const char* name;
    int* integer;
    std::uint8_t* byte;
    std::string* text;
    bool seen;
};

int OnEntry(void* user, const char* section, const char* name, const char* value) {
    auto* keys = static_cast<std::vector<Key>*>(user);
    if (strcasecmp(section, "Hard") != 0) return 1;
    for (Key& key : *keys) {
        // The first occurrence of a key counts, as with the usual INI readers.
        if (key.seen || strcasecmp(key.name, name) != 0) continue;
        key.seen = true;
        if (key.text) {
            *key.text = value;
            continue;
        }
        const auto number = ParseNumber(value);
        if (!number) continue;
        if (key.integer) *key.integer = static_cast<int>(static_cast<std::int32_t>(*number));
        if (key.byte) *key.byte = static_cast<std::uint8_t>(*number & 0xFF);
    }
    return 1;
}

} // namespace

Settings& CurrentSettings() {
    return Stored();
}

void ResetSettings() {
    Stored() = Settings{};
}

void ReadSettingsFile(const std::string& path) {
    Settings& s = Stored();
    std::vector<Key> keys = {
        {"baudrate", &s.baudrate, nullptr, nullptr, false},
        {"databits", &s.databits, nullptr, nullptr, false},
        {"stopbits", &s.stopbits, nullptr, nullptr, false},
        {"adc1", nullptr, &s.adc1, nullptr, false},
        {"adc2", nullptr, &s.adc2, nullptr, false},
        {"din", nullptr, &s.din, nullptr, false},
        {"dout", nullptr, &s.dout, nullptr, false},
        {"aout", nullptr, &s.aout, nullptr, false},
        {"i2cADS1115", nullptr, &s.i2cADS1115, nullptr, false},
        {"i2cadc", nullptr, &s.i2cadc, nullptr, false},
        {"i2cdac", nullptr, &s.i2cdac, nullptr, false},
        {"i2cdout", nullptr, &s.i2cdout, nullptr, false},
        {"i2cdin", nullptr, &s.i2cdin, nullptr, false},
        {"i2clcd", nullptr, &s.i2clcd, nullptr, false},
        {"i2cBH1750", nullptr, &s.i2cBH1750, nullptr, false},
        {"i2cBUS", nullptr, nullptr, &s.i2cBUS, false},
    };
    // A missing or unreadable file, or a line the parser rejects, simply leaves defaults.
    ini_parse(path.c_str(), OnEntry, &keys);
}

void LoadSettings() {
    ReadSettingsFile("trovela.ini");
    I2cOpen();
    I2cSelect(Stored().i2clcd);
    LcdGreeting();
}

} // namespace device
