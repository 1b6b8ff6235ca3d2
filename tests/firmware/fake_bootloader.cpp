#include "fake_bootloader.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr std::uint8_t kInSync = 0x14, kOk = 0x10, kFailed = 0x11;
}

FakeBootloader::FakeBootloader(Script script) : script_(script) {
    char name[64] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios t{};
    tcgetattr(master_, &t);
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    portName_ = std::string(name).substr(5); // without "/dev/"
    thread_ = std::thread([this] { Serve(); });
}

FakeBootloader::~FakeBootloader() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

bool FakeBootloader::Next(std::uint8_t& byte) {
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) == 1 && (p.revents & POLLIN) && read(master_, &byte, 1) == 1)
            return true;
    }
    return false;
}

bool FakeBootloader::Skip(std::size_t count) {
    std::uint8_t ignored = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!Next(ignored)) return false;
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

// The command bytes after the first; the closing 0x20 is taken but not checked.
void FakeBootloader::Handle(std::uint8_t command) {
    switch (command) {
    case 0x30: // get sync
        Record([this] { ++syncRequests_; });
        if (Skip(1)) Answer({kInSync, kOk});
        break;
    case 0x75: // read signature
        if (Skip(1))
            Answer(
                {kInSync, script_.signature[0], script_.signature[1], script_.signature[2], kOk});
        break;
    case 0x42: // device parameters
        if (Skip(21)) Answer({kInSync, script_.refuseParameters ? kFailed : kOk});
        break;
    case 0x50: // enter programming mode
        if (Skip(1)) Answer({kInSync, script_.refuseProgramming ? kFailed : kOk});
        break;
    case 0x51:
        if (Skip(1)) Answer({kInSync, kOk});
        Record([this] { leftProgramming_ = true; });
        break;
    case 0x55: { // load address
        std::uint8_t low = 0, high = 0;
        if (!Next(low) || !Next(high) || !Skip(1)) return;
        address_ = low | (high << 8);
        bool refuse = false;
        Record([&] {
            refuse = static_cast<int>(addresses_.size()) == script_.refuseAddressOfPage;
            addresses_.push_back(address_);
        });
        Answer({kInSync, refuse ? kFailed : kOk});
        break;
    }
    case 0x64: { // program page
        std::uint8_t high = 0, low = 0, memory = 0;
        if (!Next(high) || !Next(low) || !Next(memory)) return;
        std::vector<std::uint8_t> data((high << 8) | low);
        for (auto& b : data)
            if (!Next(b)) return;
        if (!Skip(1)) return;
        for (std::size_t i = 0; i < data.size(); ++i)
            flash_[(2 * address_ + i) % flash_.size()] = data[i];
        bool refuse = false;
        Record([&] {
            refuse = static_cast<int>(pages_.size()) == script_.refusePage;
            pages_.push_back(data);
        });
        Answer({kInSync, refuse ? kFailed : kOk});
        break;
    }
    case 0x74: { // read page
        std::uint8_t high = 0, low = 0, memory = 0;
        if (!Next(high) || !Next(low) || !Next(memory) || !Skip(1)) return;
        std::vector<std::uint8_t> reply{kInSync};
        for (unsigned i = 0; i < static_cast<unsigned>((high << 8) | low); ++i)
            reply.push_back(flash_[(2 * address_ + i) % flash_.size()]);
        if (reads_++ == script_.corruptReadOfPage) reply[1 + 17] ^= 0x01;
        reply.push_back(kOk);
        Answer(reply);
        break;
    }
    default:
        break;
    }
}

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
