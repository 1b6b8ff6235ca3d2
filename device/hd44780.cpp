/*
 * Turns the bytes a driver puts on the expander's lines into display contents. Write looks for a
 * falling edge of E and hands the lines to Strobe, which gathers nibbles into a byte and passes it
 * to Execute or WriteData according to RS. These only mark a visible change in changed_; Changed,
 * run last, turns the mark into one version step and one callback per byte. Screen and ScreenText
 * derive the picture from display memory and the mode flags on request.
 */
#include "hd44780.h"

namespace device {
namespace {

constexpr std::uint8_t kRegisterSelect = 0x01;
constexpr std::uint8_t kReadWrite = 0x02;
constexpr std::uint8_t kEnable = 0x04;
constexpr std::uint8_t kBacklight = 0x08;
// Rows 0 and 2 are halves of one 40-character line, as are 1 and 3: 0x14 is 20, so text running
// past column 19 of row 0 continues in row 2.
constexpr std::uint8_t kRowStart[Hd44780::kRows] = {0x00, 0x40, 0x14, 0x54};

} // namespace

void Hd44780::PowerUp() {
    ddram_.fill(' ');
    latch_ = 0xFF;
    backlight_ = true;
    eightBit_ = true;
    twoLines_ = false;
    displayOn_ = false;
    increment_ = true;
    cgram_ = false;
    highNibblePending_ = false;
    highNibble_ = 0;
    address_ = 0;
    // version_ is not reset but counts on, so a widget comparing versions notices the power-up
    // too.
    changed_ = true;
    Changed();
}

std::optional<std::uint8_t> Hd44780::Write(std::uint8_t lines) {
    std::optional<std::uint8_t> executed;
    // Needs the previous latch, so it comes before the assignment. 0x2C followed by 0x28 drops E
    // and strobes in the nibble 0x20.
    const bool fallingEdge = (latch_ & kEnable) && !(lines & kEnable);
    latch_ = lines;
    const bool backlight = (lines & kBacklight) != 0;
    if (backlight != backlight_) changed_ = true;
    backlight_ = backlight;
    // With RW high the strobe is a read: nothing is taken from the data lines and the nibble order
    // stays as it was.
    if (fallingEdge && !(lines & kReadWrite)) Strobe(lines, executed);
    Changed();
    return executed;
}

void Hd44780::Strobe(std::uint8_t lines, std::optional<std::uint8_t>& executed) {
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
        // 'A' arrives as 0x40, then 0x10, and gives 0x40 | 0x01 = 0x41. RS counts as it stands at
        // this second strobe.
        value = static_cast<std::uint8_t>(highNibble_ | nibble >> 4);
        highNibblePending_ = false;
    }
    if (isData) {
        WriteData(value);
    } else {
        Execute(value);
        executed = value;
    }
}

void Hd44780::Execute(std::uint8_t instruction) {
    // The highest set bit selects the instruction and the bits below it are operands, so the tests
    // must run from 0x80 downwards. 0xC0 sets address 0x40, the start of row 1.
    if (instruction & 0x80) {
        address_ = instruction & 0x7F;
        cgram_ = false;
    } else if (instruction & 0x40) {
        cgram_ = true; // character generator memory is not modelled; data goes nowhere
    } else if (instruction & 0x20) {
        const bool eightBit = (instruction & 0x10) != 0;
        if (eightBit != eightBit_) highNibblePending_ = false;
        eightBit_ = eightBit;
        const bool twoLines = (instruction & 0x08) != 0;
        if (twoLines != twoLines_) changed_ = true;
        twoLines_ = twoLines;
    } else if (instruction & 0x10) {
        const bool displayShift = (instruction & 0x08) != 0;
        if (!displayShift) Advance((instruction & 0x04) ? 1 : -1);
    } else if (instruction & 0x08) {
        const bool on = (instruction & 0x04) != 0;
        if (on != displayOn_) changed_ = true;
        displayOn_ = on;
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
        changed_ = true;
    }
}

void Hd44780::WriteData(std::uint8_t code) {
    if (cgram_) return;
    // Rewriting the same character moves the counter but causes no version step.
    if (ddram_[address_] != code) changed_ = true;
    ddram_[address_] = code;
    Advance(increment_ ? 1 : -1);
}

// Display memory is 0x00..0x27 and 0x40..0x67 in two-line mode, 0x00..0x4F in one-line mode;
// the counter wraps from the end of one line to the start of the next.
void Hd44780::Advance(int step) {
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

void Hd44780::Changed() {
    // The mark is cleared before the callback runs, so a callback that writes to the display again
    // does not report the same change twice.
    if (!changed_) return;
    changed_ = false;
    ++version_;
    if (onChange_) onChange_();
}

std::string Hd44780::Row(int row) const {
    std::string text;
    for (int c = 0; c < kColumns; ++c)
        text += static_cast<char>(ddram_[kRowStart[row] + c]);
    return text;
}

std::array<std::string, Hd44780::kRows> Hd44780::Screen() const {
    std::array<std::string, kRows> screen;
    for (int r = 0; r < kRows; ++r) {
        const bool driven = displayOn_ && (twoLines_ || r % 2 == 0);
        screen[r] = driven ? Row(r) : std::string(kColumns, ' ');
    }
    return screen;
}

std::array<std::string, Hd44780::kRows> Hd44780::ScreenText() const {
    std::array<std::string, kRows> text;
    const auto codes = Screen();
    // A row can exceed 20 bytes here, as 0xDF becomes the two-byte degree sign; only Screen can be
    // indexed by column.
    for (int r = 0; r < kRows; ++r)
        for (const char code : codes[r])
            text[r] += Hd44780Character(static_cast<std::uint8_t>(code));
    return text;
}

} // namespace device
