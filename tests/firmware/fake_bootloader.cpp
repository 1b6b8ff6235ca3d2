#include "fake_bootloader.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Each answer starts with kInSync, even a refusal, and ends with kOk or kFailed.
constexpr std::uint8_t kInSync = 0x14, kOk = 0x10, kFailed = 0x11;
}

FakeBootloader::FakeBootloader(Script script) : script_(script) {
    char name[64] = {};
    // The slave end stays open here as well: on Linux, reading the master fails once no slave is
    // open, which would happen whenever the uploader closes its port. If openpty fails, no thread
    // starts and the port name is not set.
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios t{};
    tcgetattr(master_, &t);
    // Raw mode keeps the terminal layer from echoing bytes or translating line ends, which would
    // damage binary frames.
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    portName_ = std::string(name).substr(5); // without "/dev/"
    // Started last, because the thread uses the descriptors at once.
    thread_ = std::thread([this] { Serve(); });
}

FakeBootloader::~FakeBootloader() {
    // The order matters: the thread sees the flag after at most one 20 ms poll, and the
    // descriptors may close only once it has ended.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

// Blocks until a byte arrives; false means only that the object is being destroyed.
bool FakeBootloader::Next(std::uint8_t& byte) {
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) == 1 && (p.revents & POLLIN) && read(master_, &byte, 1) == 1)
            return true;
    }
    return false;
}

bool FakeBootloader::Take(std::size_t count, std::vector<std::uint8_t>& into) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t byte = 0;
        if (!Next(byte)) return false;
        into.push_back(byte);
    }
    return true;
}

// Takes the end byte and writes the frame down. The answer does not depend on it, so that a
// wrong end byte shows in the frames rather than as a hang.
bool FakeBootloader::Close(Frame& frame) {
    std::uint8_t end = 0;
    if (!Next(end)) return false;
    frame.end = end;
    Record([&] { frames_.push_back(frame); });
    return true;
}

void FakeBootloader::Answer(std::vector<std::uint8_t> bytes) {
    [[maybe_unused]] const auto n = write(master_, bytes.data(), bytes.size());
}

void FakeBootloader::Serve() {
    std::uint8_t command = 0;
    while (Next(command))
        Handle(command);
}

void FakeBootloader::Handle(std::uint8_t command) {
    Frame frame{command, {}, -1};
    auto& arguments = frame.arguments;
    switch (command) {
    case 0x30: // get sync
        Record([this] { ++syncRequests_; });
        if (Close(frame)) Answer({kInSync, kOk});
        break;
    case 0x75: // read signature
        if (Close(frame))
            Answer(
                {kInSync, script_.signature[0], script_.signature[1], script_.signature[2], kOk});
        break;
    case 0x42: // device parameters
        if (Take(20, arguments) && Close(frame))
            Answer({kInSync, script_.refuseParameters ? kFailed : kOk});
        break;
    case 0x50: // enter programming mode
        if (Close(frame)) Answer({kInSync, script_.refuseProgramming ? kFailed : kOk});
        break;
    case 0x51:
        if (Close(frame)) Answer({kInSync, kOk});
        Record([this] { leftProgramming_ = true; });
        break;
    case 0x55: { // load address, low byte first
        if (!Take(2, arguments) || !Close(frame)) return;
        address_ = arguments[0] | (arguments[1] << 8);
        bool refuse = false;
        Record([&] {
            refuse = static_cast<int>(addresses_.size()) == script_.refuseAddressOfPage;
            addresses_.push_back(address_);
        });
        Answer({kInSync, refuse ? kFailed : kOk});
        break;
    }
    case 0x64: { // program page: length high, low, memory, the data
        std::vector<std::uint8_t> data;
        if (!Take(3, arguments) || !Take((arguments[0] << 8) | arguments[1], data) || !Close(frame))
            return;
        for (std::size_t i = 0; i < data.size(); ++i)
            flash_[(2 * address_ + i) % flash_.size()] = data[i];
        bool refuse = false;
        bool vanish = false;
        Record([&] {
            refuse = static_cast<int>(pages_.size()) == script_.refusePage;
            vanish = static_cast<int>(pages_.size()) == script_.vanishAtPage;
            pages_.push_back(data);
        });
        if (vanish) { // the master closed: the port hangs up, as a pulled USB adapter does
            stop_ = true;
            close(master_);
            master_ = -1;
            return;
        }
        Answer({kInSync, refuse ? kFailed : kOk});
        break;
    }
    case 0x74: { // read page: length high, low, memory
        if (!Take(3, arguments) || !Close(frame)) return;
        std::vector<std::uint8_t> reply{kInSync};
        for (unsigned i = 0; i < static_cast<unsigned>((arguments[0] << 8) | arguments[1]); ++i)
            reply.push_back(flash_[(2 * address_ + i) % flash_.size()]);
        if (reads_++ == script_.corruptReadOfPage) reply[1 + 17] ^= 0x01;
        reply.push_back(kOk);
        Answer(reply);
        break;
    }
    default:
        Record([&] { frames_.push_back(frame); });
        break;
    }
}

// The getters return copies, so a test can examine them while the thread goes on recording.
int FakeBootloader::SyncRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncRequests_;
}
std::vector<unsigned> FakeBootloader::WordAddresses() {
    std::lock_guard<std::mutex> lock(mutex_);
    return addresses_;
}
std::vector<std::vector<std::uint8_t>> FakeBootloader::Pages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pages_;
}
bool FakeBootloader::LeftProgramming() {
    std::lock_guard<std::mutex> lock(mutex_);
    return leftProgramming_;
}
std::vector<FakeBootloader::Frame> FakeBootloader::Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}
