#pragma once
// A 4x20 character display: an HD44780-compatible controller behind a PCF8574 expander wired
// as RS = bit 0, RW = bit 1, E = bit 2, backlight = bit 3, D4..D7 = bits 4..7.
//
// The controller takes the data lines on the falling edge of E. It starts as after power-up:
// 8-bit interface, one line, display off, entry mode increment. In 8-bit mode every strobe is
// a whole instruction (D0..D3 read as 0), so a driver that skips the initialisation sends
// garbage; in 4-bit mode two strobes make a byte, high nibble first.
#include "fake_i2c_bus.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fake_i2c {

class Hd44780Display : public Chip {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 20;

    Hd44780Display() { ddram_.fill(' '); }

    // What the glass shows: display codes, 20 per row; blanks while the display is off and on
    // rows 1 and 3 in one-line mode (the controller does not drive them then).
    std::array<std::string, kRows> Screen() const;
    // The row as stored in display memory, shown or not.
    std::string Row(int row) const;

    bool Backlight() const { return backlight_; }
    bool FourBitMode() const { return !eightBit_; }
    bool TwoLines() const { return twoLines_; }
    bool DisplayOn() const { return displayOn_; }
    std::uint8_t AddressCounter() const { return address_; }
    // Every instruction the controller executed (RS = 0), in order.
    const std::vector<std::uint8_t>& Instructions() const { return instructions_; }
    void ClearInstructions() { instructions_.clear(); }

    int Write(const std::uint8_t* data, std::size_t count) override;
    // The expander's latch, as a PCF8574 reads back.
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    void Strobe(std::uint8_t lines);
    void Execute(std::uint8_t instruction);
    void WriteData(std::uint8_t code);
    void Advance(int step);

    std::array<std::uint8_t, 0x80> ddram_;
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
    std::vector<std::uint8_t> instructions_;
};

} // namespace fake_i2c
