#pragma once
// A converter that answers every address at once with changing bytes, so the benchmarks see
// the recorders' own work and not the simulation's or a real chip's conversion time.
#include "device/i2c_bus.h"

#include <cstddef>
#include <cstdint>
#include <string>

class AnsweringBus : public device::I2cBackend {
public:
    // Each reply byte repeats `hold` times before the next value, so a curve changes slowly.
    explicit AnsweringBus(unsigned hold = 1) : hold_(hold) {}

    bool Open(const std::string&) override { return true; }
    void Close() override {}
    bool Select(std::uint8_t) override { return true; }
    int Write(const std::uint8_t*, std::size_t count) override { return static_cast<int>(count); }
    int Read(std::uint8_t* data, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<std::uint8_t>(next_++ / hold_);
        return static_cast<int>(count);
    }

private:
    unsigned hold_;
    unsigned next_ = 0;
};
