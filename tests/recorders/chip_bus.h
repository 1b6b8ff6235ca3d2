#pragma once
// A small I2C bus for the recorder tests: a PCF8591 converter for the analog inputs, the
// input and output expanders and the display address. The facade reads it like hardware,
// so the tests choose the readings exactly.
#include "device/i2c_bus.h"

#include <cstdint>
#include <vector>

namespace recorders_test {

class ChipBus : public device::I2cBackend {
public:
    int a = 0;
    int b = 0;
    int inputs = 0;
    std::vector<std::uint8_t> outputsWritten;

    bool Open(const std::string&) override { return true; }
    void Close() override {}
    bool Select(std::uint8_t address) override {
        selected_ = address;
        return Known(address);
    }
    int Write(const std::uint8_t* data, std::size_t count) override {
        if (!Known(selected_)) return -1;
        if (selected_ == kOutputs && count == 1) outputsWritten.push_back(data[0]);
        return static_cast<int>(count);
    }
    int Read(std::uint8_t* data, std::size_t count) override {
        if (!Known(selected_)) return -1;
        // The converter answers with the previous conversion first: B in byte 0, A in byte 3.
        const std::uint8_t adc[4] = {static_cast<std::uint8_t>(b), 0, 0,
                                     static_cast<std::uint8_t>(a)};
        for (std::size_t i = 0; i < count; ++i) {
            data[i] = selected_ == kAdc && i < 4 ? adc[i] : static_cast<std::uint8_t>(inputs);
        }
        return static_cast<int>(count);
    }

private:
    static constexpr std::uint8_t kAdc = 0x48;
    static constexpr std::uint8_t kInputs = 0x25;
    static constexpr std::uint8_t kOutputs = 0x26;
    static constexpr std::uint8_t kDisplay = 0x27;
    static bool Known(std::uint8_t address) {
        return address == kAdc || address == kInputs || address == kOutputs || address == kDisplay;
    }
    std::uint8_t selected_ = 0;
};

} // namespace recorders_test
