/*
 * Joins the device layer to a simulated bus. The constructor installs a backend that holds a
 * reference to the bus, and the destructor takes it out again before the bus is gone. Open must
 * succeed before Select, and Select picks the chip that later Write and Read calls reach; their
 * outcome goes into the log.
 */
#include "fake_i2c_bus.h"

#include "device/i2c_bus.h"

namespace fake_i2c {
namespace {

// The device layer owns its backend; this one only forwards to the bus the test owns.
class ForwardingBackend : public device::I2cBackend {
public:
    explicit ForwardingBackend(FakeI2cBus& bus) : bus_(bus) {}
    bool Open(const std::string& path) override { return bus_.Open(path); }
    void Close() override { bus_.Close(); }
    bool Select(std::uint8_t address) override { return bus_.Select(address); }
    int Write(const std::uint8_t* data, std::size_t count) override {
        return bus_.Write(data, count);
    }
    int Read(std::uint8_t* data, std::size_t count) override { return bus_.Read(data, count); }

private:
    FakeI2cBus& bus_;
};

} // namespace

std::ostream& operator<<(std::ostream& out, const Transaction& t) {
    // std::hex stays set on a stream, so the caller's flags are put back at the end.
    const auto flags = out.flags();
    out << std::hex << "0x" << int(t.address) << (t.write ? " W" : " R")
        << (t.acknowledged ? "" : " nak");
    for (const std::uint8_t b : t.bytes)
        out << " 0x" << int(b);
    out.flags(flags);
    return out;
}

FakeI2cBus::FakeI2cBus(std::string busPath) : busPath_(std::move(busPath)) {
    device::SetI2cBackend(std::make_unique<ForwardingBackend>(*this));
}

FakeI2cBus::~FakeI2cBus() {
    device::SetI2cBackend(nullptr);
}

void FakeI2cBus::Remove(std::uint8_t address) {
    chips_.erase(address);
}

bool FakeI2cBus::Open(const std::string& path) {
    openAttempts_.push_back(path);
    // A wrong path also closes a bus that was open.
    open_ = path == busPath_;
    return open_;
}

bool FakeI2cBus::Select(std::uint8_t address) {
    // i2c-dev accepts any 7-bit address; whether a chip is there shows only in a transfer.
    if (!open_ || address > 0x7F) return false;
    // Returning before the assignment leaves the earlier selection in force.
    if (std::find(claimed_.begin(), claimed_.end(), address) != claimed_.end()) return false;
    selected_ = address;
    return true;
}

Chip* FakeI2cBus::SelectedChip() const {
    if (!open_ || selected_ < 0) return nullptr;
    const auto found = chips_.find(static_cast<std::uint8_t>(selected_));
    return found == chips_.end() ? nullptr : found->second.get();
}

int FakeI2cBus::Write(const std::uint8_t* data, std::size_t count) {
    // A closed bus logs nothing.
    if (!open_) return -1;
    // The entry is logged even without a chip; before the first selection its address is -1 cast
    // to 0xFF.
    Transaction t{static_cast<std::uint8_t>(selected_), true, false, {data, data + count}};
    Chip* chip = SelectedChip();
    const int n = chip ? chip->Write(data, count) : -1;
    t.acknowledged = n >= 0;
    log_.push_back(std::move(t));
    return n;
}

int FakeI2cBus::Read(std::uint8_t* data, std::size_t count) {
    if (!open_) return -1;
    Chip* chip = SelectedChip();
    const int n = chip ? chip->Read(data, count) : -1;
    Transaction t{static_cast<std::uint8_t>(selected_), false, n >= 0, {}};
    // Only delivered bytes are logged; a failed read leaves the list empty.
    if (n > 0) t.bytes.assign(data, data + n);
    log_.push_back(std::move(t));
    return n;
}

std::vector<std::uint8_t> FakeI2cBus::BytesWrittenTo(std::uint8_t address) const {
    std::vector<std::uint8_t> bytes;
    // Command and register bytes are included, since they are part of the write.
    for (const Transaction& t : log_)
        if (t.write && t.acknowledged && t.address == address)
            bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
    return bytes;
}

} // namespace fake_i2c
