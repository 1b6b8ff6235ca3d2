/*
 * Passes each byte of a write to the controller model and records the instruction it may report
 * back; a read repeats the model's current line state for every byte.
 */
#include "hd44780_display.h"

namespace fake_i2c {

int Hd44780Display::Write(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (const auto instruction = controller_.Write(data[i]))
            instructions_.push_back(*instruction);
    return static_cast<int>(count);
}

int Hd44780Display::Read(std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        data[i] = controller_.Lines();
    return static_cast<int>(count);
}

} // namespace fake_i2c
