/*
 * Answers the bus traffic of the interpreter tests by the address selected last. Writes are
 * recorded or decoded into display text, and reads return the values a test has set while counting
 * the accesses.
 */
#include "fake_chips.h"

namespace test {

int FakeChips::Write(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (address_ == kOutputPort) outputWrites.push_back(data[i]);
        // The controller takes a nibble while the enable line is high.
        if (address_ == kDisplay && (data[i] & 0x04) != 0) DisplayNibble(data[i]);
    }
    return static_cast<int>(count);
}

int FakeChips::Read(std::uint8_t* data, std::size_t count) {
    switch (address_) {
    case kInputPort:
        ++inputReads;
        data[0] = static_cast<std::uint8_t>(inputs);
        return 1;
    case kConverter:
        // Only a four-byte read delivers values: B in the first byte, A in the last.
        if (count == 4) {
            ++analogAReads;
            data[0] = static_cast<std::uint8_t>(analogB);
            data[3] = static_cast<std::uint8_t>(analogA);
            analogA += analogAStep;
        }
        return static_cast<int>(count);
    case kOutputPort:
        return static_cast<int>(count);
    default:
        return -1;
    }
}

void FakeChips::DisplayNibble(std::uint8_t bits) {
    // Nibbles pair up strictly by count, high half first: 0x40 then 0x10 gives 0x41. Bit 0 of the
    // second marks text rather than a command.
    if (nibbles_++ % 2 == 0) {
        high_ = bits & 0xF0;
        return;
    }
    DisplayByte(static_cast<std::uint8_t>(high_ | (bits >> 4)), (bits & 0x01) != 0);
}

void FakeChips::DisplayByte(std::uint8_t value, bool data) {
    if (data) {
        displayRows[row_] += static_cast<char>(value);
    } else if (value == 0x01) {
        ++displayClears;
        displayRows[0].clear();
        displayRows[1].clear();
    } else if (value & 0x80) {
        // Setting a position empties its row, so a row holds only what was written last.
        row_ = (value & 0x40) ? 1 : 0;
        displayRows[row_].clear();
    }
}

} // namespace test
