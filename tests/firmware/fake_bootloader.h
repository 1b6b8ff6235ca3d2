#pragma once
// A scripted STK500 bootloader on the master side of a pseudo-terminal, for the failures a
// real bootloader does not produce on request. It answers at once and records what came.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

class FakeBootloader {
public:
    struct Script {
        std::uint8_t signature[3] = {0x1E, 0x95, 0x0F};
        bool refuseParameters = false;
        bool refuseProgramming = false;
        int refuseAddressOfPage = -1; // the n-th load address (from 0) is answered "failed"
        int refusePage = -1;          // the n-th program page is answered "failed"
        int corruptReadOfPage = -1;   // the n-th page read returns one byte changed
        int vanishAtPage = -1;        // the n-th program page: the cable is pulled, no answer
    };

    // One command as it came: its argument bytes (for a page write the three before the data)
    // and the byte that closed it; a byte that starts no known command stands alone, end -1.
    struct Frame {
        std::uint8_t command = 0;
        std::vector<std::uint8_t> arguments;
        int end = -1;
        bool operator==(const Frame&) const = default;
    };

    explicit FakeBootloader(Script script);
    ~FakeBootloader();
    FakeBootloader(const FakeBootloader&) = delete;
    FakeBootloader& operator=(const FakeBootloader&) = delete;

    const std::string& PortName() const { return portName_; }

    int SyncRequests();
    std::vector<unsigned> WordAddresses();          // of every load address, in order
    std::vector<std::vector<std::uint8_t>> Pages(); // as written, in order
    bool LeftProgramming();
    std::vector<Frame> Frames(); // every command, in order

private:
    void Serve();
    bool Next(std::uint8_t& byte);
    bool Take(std::size_t count, std::vector<std::uint8_t>& into);
    bool Close(Frame& frame);
    void Answer(std::vector<std::uint8_t> bytes);
    void Handle(std::uint8_t command);
    template <typename F>
    void Record(F change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change();
    }

    Script script_;
    int master_ = -1;
    int slave_ = -1;
    std::string portName_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    std::mutex mutex_;
    int syncRequests_ = 0;
    std::vector<unsigned> addresses_;
    std::vector<std::vector<std::uint8_t>> pages_;
    int reads_ = 0;
    bool leftProgramming_ = false;
    std::vector<Frame> frames_;
    std::vector<std::uint8_t> flash_ = std::vector<std::uint8_t>(0x8000, 0xFF);
    unsigned address_ = 0;
};

inline void PrintTo(const FakeBootloader::Frame& frame, std::ostream* out) {
    *out << std::hex << "{" << int(frame.command) << ":";
    for (const auto b : frame.arguments)
        *out << " " << int(b);
    *out << " end " << frame.end << "}" << std::dec;
}
