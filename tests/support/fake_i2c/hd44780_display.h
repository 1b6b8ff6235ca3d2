#pragma once
// The character display on the test bus: the controller model of the device layer behind its
// PCF8574 expander, plus a record of the instructions it executed.
#include "fake_i2c_bus.h"

#include "device/hd44780.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fake_i2c {

class Hd44780Display : public Chip {
public:
    static constexpr int kRows = device::Hd44780::kRows;
    static constexpr int kColumns = device::Hd44780::kColumns;

    // What the glass shows, as display codes (see device::Hd44780::Screen).
    std::array<std::string, kRows> Screen() const { return controller_.Screen(); }
    // The row as stored in display memory, shown or not.
    std::string Row(int row) const { return controller_.Row(row); }
    const device::Hd44780& Controller() const { return controller_; }

    bool Backlight() const { return controller_.Backlight(); }
    bool FourBitMode() const { return controller_.FourBitMode(); }
    bool TwoLines() const { return controller_.TwoLines(); }
    bool DisplayOn() const { return controller_.DisplayOn(); }
    std::uint8_t AddressCounter() const { return controller_.AddressCounter(); }
    // Every instruction the controller executed (RS = 0), in order.
    const std::vector<std::uint8_t>& Instructions() const { return instructions_; }
    void ClearInstructions() { instructions_.clear(); }

    int Write(const std::uint8_t* data, std::size_t count) override;
    // The expander's latch, as a PCF8574 reads back.
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    device::Hd44780 controller_;
    std::vector<std::uint8_t> instructions_;
};

} // namespace fake_i2c
