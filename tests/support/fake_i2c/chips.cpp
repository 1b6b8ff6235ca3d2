/*
 * Answers bus transfers from simulated chip registers. Each Write decodes one transaction into
 * member state, and each Read builds its bytes from that state, so a test sets inputs through the
 * setters, lets the device code talk and looks at the result. No transfer is refused: the count is
 * returned even where bytes are ignored.
 */
#include "chips.h"

namespace fake_i2c {

int Pcf8591::Write(const std::uint8_t* data, std::size_t count) {
    if (count >= 1) control_ = data[0];
    // Further bytes all go to the D/A register; the last one stays.
    if (count >= 2) output_ = data[count - 1];
    return static_cast<int>(count);
}

int Pcf8591::Read(std::uint8_t* data, std::size_t count) {
    unsigned channel = control_ & 0x03;
    const bool autoIncrement = (control_ & 0x04) != 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The old result goes out before the new conversion. With control 0x04 and inputs 10, 20,
        // 30, 40, a first read of five bytes gives 0x80, 10, 20, 30, 40.
        data[i] = lastConversion_;
        lastConversion_ = inputs_[channel];
        if (autoIncrement) channel = (channel + 1) % 4;
    }
    // The channel reached is kept for the next read; after those five bytes it is 1.
    control_ = static_cast<std::uint8_t>((control_ & ~0x03) | channel);
    return static_cast<int>(count);
}

int Bh1750::Write(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        opcode_ = data[i];
        if (opcode_ == 0x00) measuring_ = false;
        if ((opcode_ >= 0x10 && opcode_ <= 0x13) || (opcode_ >= 0x20 && opcode_ <= 0x23))
            measuring_ = true;
    }
    return static_cast<int>(count);
}

int Bh1750::Read(std::uint8_t* data, std::size_t count) {
    // A count of 0x1234 is delivered as 0x12, 0x34, and bytes beyond the second are 0xFF.
    const std::uint16_t value = measuring_ ? count_ : 0;
    for (std::size_t i = 0; i < count; ++i)
        data[i] = i == 0 ? static_cast<std::uint8_t>(value >> 8)
                         : static_cast<std::uint8_t>(i == 1 ? value & 0xFF : 0xFF);
    return static_cast<int>(count);
}

std::int16_t Ads1115::Convert() const {
    // Values 0 to 3 select differences, 4 to 7 the single inputs 0 to 3: config 0xC583 gives 4 and
    // so raw_[0].
    const unsigned mux = (config_ >> 12) & 0x07;
    switch (mux) {
    case 0:
        return static_cast<std::int16_t>(raw_[0] - raw_[1]);
    case 1:
        return static_cast<std::int16_t>(raw_[0] - raw_[3]);
    case 2:
        return static_cast<std::int16_t>(raw_[1] - raw_[3]);
    case 3:
        return static_cast<std::int16_t>(raw_[2] - raw_[3]);
    default:
        return raw_[mux - 4];
    }
}

int Ads1115::Write(const std::uint8_t* data, std::size_t count) {
    if (count == 0) return 0;
    pointer_ = data[0] & 0x03;
    // Only the config register is writable; data for other pointers is dropped.
    if (count >= 3 && pointer_ == 1) {
        config_ = static_cast<std::uint16_t>(data[1] << 8 | data[2]);
        const bool start = (config_ & 0x8000) != 0;
        const bool singleShot = (config_ & 0x0100) != 0;
        // In continuous mode the conversion register keeps its old value.
        if (start && singleShot) {
            conversion_ = static_cast<std::uint16_t>(Convert());
            ++conversions_;
        }
        config_ |= 0x8000; // reads back as "not converting"
    }
    return static_cast<int>(count);
}

int Ads1115::Read(std::uint8_t* data, std::size_t count) {
    // Pointers 2 and 3 read as 0.
    const std::uint16_t value = pointer_ == 0 ? conversion_ : pointer_ == 1 ? config_ : 0;
    for (std::size_t i = 0; i < count; ++i)
        data[i] = static_cast<std::uint8_t>(i % 2 == 0 ? value >> 8 : value & 0xFF);
    return static_cast<int>(count);
}

int Pcf8574::Write(const std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        latch_ = data[i];
        written_.push_back(data[i]);
    }
    return static_cast<int>(count);
}

int Pcf8574::Read(std::uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        data[i] = latch_ & pins_;
    return static_cast<int>(count);
}

int Dac12::Write(const std::uint8_t* data, std::size_t count) {
    std::size_t i = 0;
    // One transaction may hold several commands, each with its own update.
    while (i < count) {
        const std::uint8_t command = data[i];
        if ((command & 0xC0) == 0 && i + 1 < count) {
            // The bytes 0x0A, 0xBC give the code 0xABC.
            code_ = static_cast<std::uint16_t>((command & 0x0F) << 8 | data[i + 1]);
            ++updates_;
            i += 2;
        } else if ((command & 0xC0) == 0x40 && i + 2 < count) {
            // Here 0xABC arrives as 0xAB, 0xC0 after the command.
            code_ = static_cast<std::uint16_t>(data[i + 1] << 4 | data[i + 2] >> 4);
            if ((command & 0xE0) == 0x60) eeprom_ = code_;
            ++updates_;
            i += 3;
        } else {
            break; // an incomplete command is ignored
        }
    }
    return static_cast<int>(count);
}

int Dac12::Read(std::uint8_t* data, std::size_t count) {
    // The code is left-aligned, but the EEPROM copy is right-aligned: 0xABC appears as 0xAB, 0xC0
    // and as 0x0A, 0xBC.
    const std::uint8_t reply[5] = {
        0xC0, static_cast<std::uint8_t>(code_ >> 4), static_cast<std::uint8_t>((code_ & 0x0F) << 4),
        static_cast<std::uint8_t>(eeprom_ >> 8), static_cast<std::uint8_t>(eeprom_ & 0xFF)};
    for (std::size_t i = 0; i < count; ++i)
        data[i] = reply[i % 5];
    return static_cast<int>(count);
}

} // namespace fake_i2c
