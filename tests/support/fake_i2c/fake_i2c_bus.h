#pragma once
// A fake I2C bus for tests. Constructing a FakeI2cBus installs it as the device layer's
// backend (device::SetI2cBackend); destroying it puts the Linux backend back.
//
//   fake_i2c::FakeI2cBus bus;                       // accepts the path "/dev/i2c-1"
//   auto adc = bus.Add<fake_i2c::Pcf8591>(0x48);    // chips answer at their address
//   device::I2cOpen("/dev/i2c-1");                  // opens the fake bus like the real one
//   ... bus.Log(), bus.SelectedAddress(), bus.Remove(0x48) ...
//
// One fake bus at a time: destroying it restores the Linux backend, whatever came before.
// Like i2c-dev, the bus keeps one selected address; a transfer to an address without a chip
// fails (-1, no acknowledge) and is logged as such. Every read and write is logged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fake_i2c {

// One chip on the bus. Write and Read see one whole transaction each, as i2c-dev passes it.
class Chip {
public:
    virtual ~Chip() = default;
    // Returns the number of bytes taken, or -1 to refuse (no acknowledge).
    virtual int Write(const std::uint8_t* data, std::size_t count) = 0;
    // Fills count bytes; returns the number delivered, or -1.
    virtual int Read(std::uint8_t* data, std::size_t count) = 0;
};

struct Transaction {
    std::uint8_t address = 0;
    bool write = false;              // false: a read
    bool acknowledged = false;       // a chip answered
    std::vector<std::uint8_t> bytes; // written, or delivered by the read
    bool operator==(const Transaction&) const = default;
};

// "0x48 W 0x45" / "0x48 R nak": readable test failures.
std::ostream& operator<<(std::ostream& out, const Transaction& t);

class FakeI2cBus {
public:
    // busPath: the only path Open accepts (the setting i2cBUS must name it).
    explicit FakeI2cBus(std::string busPath = "/dev/i2c-1");
    ~FakeI2cBus();
    FakeI2cBus(const FakeI2cBus&) = delete;
    FakeI2cBus& operator=(const FakeI2cBus&) = delete;

    // Plugs a chip in at address (replacing one there) and returns it for the test to drive.
    template <class ChipType, class... Args>
    std::shared_ptr<ChipType> Add(std::uint8_t address, Args&&... args) {
        auto chip = std::make_shared<ChipType>(std::forward<Args>(args)...);
        chips_[address] = chip;
        return chip;
    }
    void Remove(std::uint8_t address);
    // A kernel driver holds the address: selecting it fails and, as with i2c-dev, the
    // previous selection stays.
    void Claim(std::uint8_t address) { claimed_.push_back(address); }

    bool IsOpen() const { return open_; }
    // Every path the device layer tried to open, in order.
    const std::vector<std::string>& OpenAttempts() const { return openAttempts_; }
    // The address selected last (-1 before the first selection).
    int SelectedAddress() const { return selected_; }

    const std::vector<Transaction>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The bytes of all acknowledged writes to address, one after the other.
    std::vector<std::uint8_t> BytesWrittenTo(std::uint8_t address) const;

    // Called by the installed backend.
    bool Open(const std::string& path);
    void Close() { open_ = false; }
    bool Select(std::uint8_t address);
    int Write(const std::uint8_t* data, std::size_t count);
    int Read(std::uint8_t* data, std::size_t count);

private:
    Chip* SelectedChip() const;

    std::string busPath_;
    bool open_ = false;
    int selected_ = -1;
    std::vector<std::string> openAttempts_;
    std::vector<std::uint8_t> claimed_;
    std::map<std::uint8_t, std::shared_ptr<Chip>> chips_;
    std::vector<Transaction> log_;
};

} // namespace fake_i2c
