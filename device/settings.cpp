#include "settings.h"

#include "i2c_bus.h"
#include "lcd.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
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
    // from_chars would take a second sign here ("--5", "$-1F").
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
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

// Longer lines are no settings; they are skipped whole rather than cut.
constexpr std::size_t kLongestLine = 1 << 16;

// Hands inih the file one line at a time, and only the lines that can carry a setting:
// section headers and key=value lines. Leading blanks are dropped, so an indented key is a
// key of its own rather than the continuation of the previous value; a line without "=" (or
// with ":" before it, which inih would take for a separator) never reaches inih; nor does a
// line with a NUL byte, which inih would take for the line's end.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    static char* Read(char* buffer, int size, void* self) {
        return static_cast<LineReader*>(self)->Next(buffer, static_cast<std::size_t>(size));
    }

private:
    // inih asks again with a larger buffer while a piece fills it without reaching "\n".
    char* Next(char* buffer, std::size_t size) {
        if (rest_.empty() && !TakeLine()) return nullptr;
        const std::size_t n = std::min(size - 1, rest_.size());
        std::memcpy(buffer, rest_.data(), n);
        buffer[n] = '\0';
        rest_.erase(0, n);
        return buffer;
    }

    bool TakeLine() {
        std::string line;
        while (std::getline(in_, line)) {
            if (first_ && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            first_ = false;
            line.erase(0, line.find_first_not_of(" \t"));
            if (IsSetting(line)) {
                rest_ = std::move(line) + '\n';
                return true;
            }
        }
        return false;
    }

    static bool IsSetting(const std::string& line) {
        if (line.size() > kLongestLine || line.find('\0') != std::string::npos) return false;
        if (line.starts_with('[')) return true;
        if (line.starts_with(';') || line.starts_with('#')) return false;
        const auto equals = line.find('=');
        return equals != std::string::npos && line.find(':') > equals;
    }

    std::istream& in_;
    std::string rest_; // what inih has not yet taken of the current line
    bool first_ = true;
};

// inih's own line buffer has a fixed 200 bytes and parses the rest of a longer line as a new
// line; Debian's build lets a heap buffer grow instead, up to the longest line we hand on.
class WholeLines {
public:
    WholeLines() {
        ini_use_stack = false;
        ini_allow_realloc = true;
        ini_max_line = static_cast<int>(kLongestLine) + 3; // "\r", "\n" and the terminator
    }
    ~WholeLines() {
        ini_use_stack = useStack_;
        ini_allow_realloc = allowRealloc_;
        ini_max_line = maxLine_;
    }
    WholeLines(const WholeLines&) = delete;
    WholeLines& operator=(const WholeLines&) = delete;

private:
    bool useStack_ = ini_use_stack;
    bool allowRealloc_ = ini_allow_realloc;
    int maxLine_ = ini_max_line;
};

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
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    LineReader reader(file);
    const WholeLines wholeLines;
    ini_parse_stream(LineReader::Read, &reader, OnEntry, &keys);
}

void LoadSettings() {
    ReadSettingsFile("trovela.ini");
    I2cOpen();
    I2cSelect(Stored().i2clcd);
    LcdGreeting();
}

} // namespace device
