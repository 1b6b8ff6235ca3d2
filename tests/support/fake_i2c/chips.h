#pragma once
// Models of the measurement chips as they behave on the wire. Each is plugged into a
// FakeI2cBus with Add<...>(address) and driven by the test through its setters.
#include "fake_i2c_bus.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fake_i2c {

// PCF8591 8-bit A/D and D/A converter. A write sets the control byte (channel, auto-increment,
// analog output enable) and an optional second byte sets the analog output. As on the real
// chip, each byte read carries the result of the conversion before it: the first byte of a
// read is the last conversion of the previous read (0x80 after power-up), and with
// auto-increment the channel advances after every conversion.
class Pcf8591 : public Chip {
public:
    void SetInput(int input, std::uint8_t value) {
        inputs_.at(static_cast<unsigned>(input)) = value;
    }
    std::uint8_t Control() const { return control_; }
    std::uint8_t Output() const { return output_; }
    bool OutputEnabled() const { return (control_ & 0x40) != 0; }

    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    std::array<std::uint8_t, 4> inputs_{};
    std::uint8_t control_ = 0;
    std::uint8_t output_ = 0;
    std::uint8_t lastConversion_ = 0x80;
};

// BH1750 light sensor: an opcode starts a measurement mode; a read delivers the 16-bit count,
// high byte first. Before the first measurement opcode (power-down) the count reads as 0.
class Bh1750 : public Chip {
public:
    void SetCount(std::uint16_t count) { count_ = count; }
    std::uint8_t LastOpcode() const { return opcode_; }

    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    std::uint16_t count_ = 0;
    std::uint8_t opcode_ = 0;
    bool measuring_ = false;
};

// ADS1115 16-bit A/D converter: a one-byte write sets the register pointer, a three-byte write
// also fills the register (config at 1). Writing the config with the start bit in single-shot
// mode converts the multiplexer's input at once into the conversion register (pointer 0).
class Ads1115 : public Chip {
public:
    // The raw conversion code the single-ended input would give.
    void SetRaw(int input, std::int16_t raw) { raw_.at(static_cast<unsigned>(input)) = raw; }
    std::uint16_t Config() const { return config_; }
    int Conversions() const { return conversions_; }

    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    std::int16_t Convert() const;

    std::array<std::int16_t, 4> raw_{};
    std::uint8_t pointer_ = 0;
    std::uint16_t config_ = 0x8583;
    std::uint16_t conversion_ = 0;
    int conversions_ = 0;
};

// PCF8574 8-bit port expander, as input or output port. Its pins are quasi-bidirectional: a
// read gives the written latch AND the levels applied from outside (all high by default).
class Pcf8574 : public Chip {
public:
    void SetPins(std::uint8_t levels) { pins_ = levels; }
    std::uint8_t Latch() const { return latch_; }
    // Every byte written, in order.
    const std::vector<std::uint8_t>& Written() const { return written_; }

    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    std::uint8_t pins_ = 0xFF;
    std::uint8_t latch_ = 0xFF;
    std::vector<std::uint8_t> written_;
};

// 12-bit D/A converter at 0x60. Command 0x40 (0x60 with EEPROM) takes the code left-aligned:
// second byte bits 11..4, third byte bits 3..0 in its high nibble. A first byte with the two
// top bits clear is the fast mode: bits 11..8 in its low nibble, bits 7..0 in the next byte.
// A read delivers status, the code left-aligned, then the EEPROM copy.
class Dac12 : public Chip {
public:
    std::uint16_t Code() const { return code_; }
    int Updates() const { return updates_; }

    int Write(const std::uint8_t* data, std::size_t count) override;
    int Read(std::uint8_t* data, std::size_t count) override;

private:
    std::uint16_t code_ = 0;
    std::uint16_t eeprom_ = 0;
    int updates_ = 0;
};

} // namespace fake_i2c
