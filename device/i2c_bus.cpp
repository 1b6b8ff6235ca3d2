#include "i2c_bus.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace device {
namespace {

// The kernel's i2c-dev interface: the selected address is kept per descriptor.
class LinuxI2cBackend : public I2cBackend {
public:
    ~LinuxI2cBackend() override { Close(); }

    bool Open(const std::string& path) override {
        Close();
        // No O_CREAT: the bus device exists or there is no bus. A path that names an ordinary
        // file must not be written into, so anything but an I2C adapter is refused here.
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        unsigned long functions = 0;
        if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) ||
            ioctl(fd, I2C_FUNCS, &functions) != 0) {
            close(fd);
            return false;
        }
        fd_ = fd;
        return true;
    }

    void Close() override {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    bool Select(std::uint8_t address) override {
        return fd_ >= 0 && ioctl(fd_, I2C_SLAVE, static_cast<long>(address)) == 0;
    }

    int Write(const std::uint8_t* data, std::size_t count) override {
        if (fd_ < 0) return -1;
        return static_cast<int>(write(fd_, data, count));
    }

    int Read(std::uint8_t* data, std::size_t count) override {
        if (fd_ < 0) return -1;
        return static_cast<int>(read(fd_, data, count));
    }

private:
    int fd_ = -1;
};

std::unique_ptr<I2cBackend>& Backend() {
    static std::unique_ptr<I2cBackend> backend = std::make_unique<LinuxI2cBackend>();
    return backend;
}

// When a selection fails (a kernel driver holds the address), the bus still points at the
// chip selected before, usually the display; a transfer then would read that chip's port as
// another device's value, or strobe the display with an output byte. So nothing goes out
// until a selection succeeds.
bool& SelectionValid() {
    static bool valid = false;
    return valid;
}

} // namespace

void SetI2cBackend(std::unique_ptr<I2cBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_unique<LinuxI2cBackend>();
    SelectionValid() = false;
}

I2cBackend& CurrentI2cBackend() {
    return *Backend();
}

void I2cOpen(const std::string& path) {
    SelectionValid() = false;
    Backend()->Open(path);
}

void I2cClose() {
    SelectionValid() = false;
    Backend()->Close();
}

void I2cSelect(std::uint8_t address) {
    SelectionValid() = Backend()->Select(address);
}

int I2cWrite(const std::vector<std::uint8_t>& bytes) {
    if (!SelectionValid()) return -1;
    return Backend()->Write(bytes.data(), bytes.size());
}

int I2cRead(std::size_t count, std::vector<std::uint8_t>& out) {
    out.assign(count, 0);
    const int n = SelectionValid() ? Backend()->Read(out.data(), count) : -1;
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return n;
}

bool I2cProbe(std::uint8_t address) {
    I2cSelect(address);
    std::vector<std::uint8_t> byte;
    return I2cRead(1, byte) >= 0;
}

} // namespace device
