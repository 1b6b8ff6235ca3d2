#pragma once
// An HD44780-compatible character controller as a PCF8574 expander drives it, wired as
// RS = bit 0, RW = bit 1, E = bit 2, backlight = bit 3, D4..D7 = bits 4..7. The same model is
// the display shown in the window and the chip on the test bus, so both show what the glass of
// a real 4x20 display would.
//
// The controller takes the data lines on the falling edge of E. It starts as after power-up:
// 8-bit interface, one line, display off, entry mode increment. In 8-bit mode every strobe is
// a whole instruction (D0..D3 read as 0), so a driver that skips the initialisation sends
// garbage; in 4-bit mode two strobes make a byte, high nibble first.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class Hd44780 {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 20;

    Hd44780() { PowerUp(); }

    // One byte on the expander's eight lines. Returns the instruction (RS = 0) that this byte
    // completed, if it completed one.
    std::optional<std::uint8_t> Write(std::uint8_t lines);
    // The expander's latch, as a PCF8574 reads back.
    std::uint8_t Lines() const { return latch_; }

    // What the glass shows, as display codes, 20 per row: blanks while the display is off and
    // on rows 1 and 3 in one-line mode (the controller does not drive them then).
    std::array<std::string, kRows> Screen() const;
    // The same as UTF-8 text through the character generator, 20 characters per row.
    std::array<std::string, kRows> ScreenText() const;
    // The row as stored in display memory, shown or not.
    std::string Row(int row) const;

    bool Backlight() const { return backlight_; }
    bool FourBitMode() const { return !eightBit_; }
    bool TwoLines() const { return twoLines_; }
    bool DisplayOn() const { return displayOn_; }
    std::uint8_t AddressCounter() const { return address_; }

    // Counts every change of what the display shows (text or backlight); a widget compares it
    // or is told through the change callback, which runs right after the byte that changed it.
    std::uint64_t Version() const { return version_; }
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // Back to the state after power-up; the change callback stays.
    void PowerUp();

private:
    void Strobe(std::uint8_t lines, std::optional<std::uint8_t>& executed);
    void Execute(std::uint8_t instruction);
    void WriteData(std::uint8_t code);
    void Advance(int step);
    void Changed();

    std::array<std::uint8_t, 0x80> ddram_{};
    std::uint8_t latch_ = 0xFF;
    bool backlight_ = true; // a PCF8574 starts with all lines high
    bool eightBit_ = true;
    bool twoLines_ = false;
    bool displayOn_ = false;
    bool increment_ = true;
    bool cgram_ = false;
    bool highNibblePending_ = false;
    std::uint8_t highNibble_ = 0;
    std::uint8_t address_ = 0;
    bool changed_ = false;
    std::uint64_t version_ = 0;
    std::function<void()> onChange_;
};

// The character generator of the standard (Japanese) ROM: the UTF-8 text of the character
// that a display code shows. Codes without a glyph and the user-defined characters, which
// this system never defines, show as a blank.
std::string_view Hd44780Character(std::uint8_t code);

} // namespace device
