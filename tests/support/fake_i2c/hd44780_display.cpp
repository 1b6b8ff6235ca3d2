#include "hd44780_display.h"

namespace fake_i2c {
namespace {

constexpr std::uint8_t kRegisterSelect = 0x01;
constexpr std::uint8_t kReadWrite = 0x02;
constexpr std::uint8_t kEnable = 0x04;
constexpr std::uint8_t kBacklight = 0x08;
constexpr std::uint8_t kRowStart[Hd44780Display::kRows] = {0x00, 0x40, 0x14, 0x54};

} // namespace

int Hd44780Display::Write(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t lines = data[i];
        const bool fallingEdge = (latch_ & kEnable) && !(lines & kEnable);
        latch_ = lines;
        backlight_ = (lines & kBacklight) != 0;
        if (fallingEdge && !(lines & kReadWrite)) Strobe(lines);
    }
    return static_cast<int>(count);
}

int Hd44780Display::Read(std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        data[i] = latch_;
    return static_cast<int>(count);
}

void Hd44780Display::Strobe(std::uint8_t lines) {
    const bool isData = (lines & kRegisterSelect) != 0;
    const std::uint8_t nibble = lines & 0xF0;
    std::uint8_t value = 0;
    if (eightBit_) {
        value = nibble; // D0..D3 are not wired
    } else if (!highNibblePending_) {
        highNibble_ = nibble;
        highNibblePending_ = true;
        return;
    } else {
        value = static_cast<std::uint8_t>(highNibble_ | nibble >> 4);
        highNibblePending_ = false;
    }
    if (isData)
        WriteData(value);
    else
        Execute(value);
}

void Hd44780Display::Execute(std::uint8_t instruction) {
    instructions_.push_back(instruction);
    if (instruction & 0x80) {
        address_ = instruction & 0x7F;
        cgram_ = false;
    } else if (instruction & 0x40) {
        cgram_ = true; // character generator memory is not modelled; data goes nowhere
    } else if (instruction & 0x20) {
        const bool eightBit = (instruction & 0x10) != 0;
        if (eightBit != eightBit_) highNibblePending_ = false;
        eightBit_ = eightBit;
        twoLines_ = (instruction & 0x08) != 0;
    } else if (instruction & 0x10) {
        const bool displayShift = (instruction & 0x08) != 0;
        if (!displayShift) Advance((instruction & 0x04) ? 1 : -1);
    } else if (instruction & 0x08) {
        displayOn_ = (instruction & 0x04) != 0;
    } else if (instruction & 0x04) {
        increment_ = (instruction & 0x02) != 0;
    } else if (instruction & 0x02) {
        address_ = 0;
        cgram_ = false;
    } else if (instruction & 0x01) {
        ddram_.fill(' ');
        address_ = 0;
        increment_ = true;
        cgram_ = false;
    }
}

void Hd44780Display::WriteData(std::uint8_t code) {
    if (cgram_) return;
    ddram_[address_] = code;
    Advance(increment_ ? 1 : -1);
}

// Display memory is 0x00..0x27 and 0x40..0x67 in two-line mode, 0x00..0x4F in one-line mode;
// the counter wraps from the end of one line to the start of the next.
void Hd44780Display::Advance(int step) {
    int a = address_ + step;
    if (twoLines_) {
        if (step > 0 && a == 0x28) a = 0x40;
        if (step > 0 && a == 0x68) a = 0x00;
        if (step < 0 && a == 0x3F) a = 0x27;
        if (step < 0 && a < 0) a = 0x67;
    } else {
        if (a >= 0x50) a = 0x00;
        if (a < 0) a = 0x4F;
    }
    address_ = static_cast<std::uint8_t>(a);
}

std::string Hd44780Display::Row(int row) const {
    std::string text;
    for (int c = 0; c < kColumns; ++c)
        text += static_cast<char>(ddram_[kRowStart[row] + c]);
    return text;
}

std::array<std::string, Hd44780Display::kRows> Hd44780Display::Screen() const {
    std::array<std::string, kRows> screen;
    for (int r = 0; r < kRows; ++r) {
        const bool driven = displayOn_ && (twoLines_ || r % 2 == 0);
        screen[r] = driven ? Row(r) : std::string(kColumns, ' ');
    }
    return screen;
}

} // namespace fake_i2c
