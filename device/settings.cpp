#include "settings.h"

#include "i2c_bus.h"
#include "lcd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ini.h>
#include <optional>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace device {
namespace {

// Where the package puts the commented sample for an administrator to fill in.
constexpr const char* kSystemSettingsFile = "/etc/trovela/trovela.ini";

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
// A settings file is a few hundred bytes. Reading stops here, so a name that leads to an
// endless source (a link to /dev/zero) or a huge file costs a millisecond, not the memory.
constexpr std::size_t kLongestFile = 1 << 20;

// At most kLongestFile bytes of the file. Opened without blocking: a FIFO without a writer
// would otherwise hold up the start; whatever it does not have ready is simply not read.
std::optional<std::string> ReadHead(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    while (bytes.size() < kLongestFile) {
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, kLongestFile - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}

// Hands inih the file one line at a time, and only the lines that can carry a setting:
// section headers and key=value lines. Leading blanks are dropped, so an indented key is a
// key of its own rather than the continuation of the previous value; a line without "=" (or
// with ":" before it, which inih would take for a separator) never reaches inih; nor does a
// line with a NUL byte, which inih would take for the line's end.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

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
        while (!bytes_.empty()) {
            const std::size_t end = std::min(bytes_.find('\n'), bytes_.size());
            std::string_view line = bytes_.substr(0, end);
            bytes_.remove_prefix(std::min(end + 1, bytes_.size()));
            if (first_ && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
            first_ = false;
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            if (IsSetting(line)) {
                rest_.assign(line);
                rest_ += '\n';
                return true;
            }
        }
        return false;
    }

    static bool IsSetting(std::string_view line) {
        if (line.size() > kLongestLine || line.find('\0') != std::string_view::npos) return false;
        if (line.starts_with('[')) return true;
        if (line.starts_with(';') || line.starts_with('#')) return false;
        const auto equals = line.find('=');
        return equals != std::string_view::npos && line.find(':') > equals;
    }

    std::string_view bytes_; // what is left of the file after the current line
    std::string rest_;       // what inih has not yet taken of the current line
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
    const std::optional<std::string> bytes = ReadHead(path);
    if (!bytes) return;
    LineReader reader(*bytes);
    const WholeLines wholeLines;
    ini_parse_stream(LineReader::Read, &reader, OnEntry, &keys);
}

std::vector<std::string> SettingsFileCandidates() {
    std::vector<std::string> candidates = {"trovela.ini"};
    // A relative XDG_CONFIG_HOME is not valid and counts as unset.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/')
        candidates.push_back(std::string(config) + "/trovela/trovela.ini");
    else if (home && home[0] != '\0')
        candidates.push_back(std::string(home) + "/.config/trovela/trovela.ini");
    candidates.push_back(kSystemSettingsFile);
    return candidates;
}

std::string FirstSettingsFile(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return path;
    }
    return {};
}

void ReadSettings() {
    const std::string path = FirstSettingsFile(SettingsFileCandidates());
    if (!path.empty()) ReadSettingsFile(path);
}

void LoadSettings() {
    ReadSettings();
    I2cOpen(Stored().i2cBUS);
    I2cSelect(Stored().i2clcd);
    LcdGreeting();
}

} // namespace device
