#pragma once
// The I2C bus layer over a replaceable backend: the real one is /dev/i2c-N, tests install
// a model of the chips on a fake bus.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace device {

class I2cBackend {
public:
    virtual ~I2cBackend() = default;
    // Opens the bus device at path; false when it cannot be opened.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    // Selects the 7-bit slave address for the following transfers; false on failure.
    virtual bool Select(std::uint8_t address) = 0;
    // One write transaction; returns the number of bytes written or a negative value.
    virtual int Write(const std::uint8_t* data, std::size_t count) = 0;
    // One read transaction; returns the number of bytes read or a negative value.
    virtual int Read(std::uint8_t* data, std::size_t count) = 0;
};

// The backend in use; nullptr restores the Linux i2c-dev backend.
void SetI2cBackend(std::unique_ptr<I2cBackend> backend);
I2cBackend& CurrentI2cBackend();

// Opens the bus device at path (the setting i2cBUS at start-up). Failures are silent: every
// transfer then fails.
void I2cOpen(const std::string& path);
void I2cClose();
// A failed selection is not reported, but the transfers after it fail until one succeeds.
void I2cSelect(std::uint8_t address);
int I2cWrite(const std::vector<std::uint8_t>& bytes);
// Reads count bytes into out (resized to what arrived); returns that count or a negative value.
int I2cRead(std::size_t count, std::vector<std::uint8_t>& out);

// Selects the address and reads one byte: the device is present when the read does not fail.
// The display address is not selected again; callers end with I2cSelect(i2clcd).
bool I2cProbe(std::uint8_t address);

} // namespace device
