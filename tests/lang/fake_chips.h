#pragma once
// The I2C chips the interpreter tests need: an input port, a PCF8591 for both analog inputs
// and the analog output, an output port, and a character display whose nibbles are decoded
// back into the text of its first two rows.
#include "device/i2c_bus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class FakeChips : public device::I2cBackend {
public:
    static constexpr std::uint8_t kInputPort = 0x25;
    static constexpr std::uint8_t kOutputPort = 0x26;
    static constexpr std::uint8_t kConverter = 0x48;
    static constexpr std::uint8_t kDisplay = 0x27;

    int inputs = 0;
    int analogA = 0;
    int analogB = 0;
    // Added to analogA after every reading, to tell two readings apart.
    int analogAStep = 0;
    int analogAReads = 0;
    int inputReads = 0;
    std::vector<std::uint8_t> outputWrites;
    std::string displayRows[2];
    int displayClears = 0;

    bool Open(const std::string&) override { return true; }
    void Close() override {}
    bool Select(std::uint8_t address) override {
        address_ = address;
        return true;
    }
    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    void DisplayNibble(std::uint8_t bits);
    void DisplayByte(std::uint8_t value, bool data);

    std::uint8_t address_ = kDisplay;
    int nibbles_ = 0;
    std::uint8_t high_ = 0;
    int row_ = 0;
};

} // namespace test
