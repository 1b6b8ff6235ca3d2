#pragma once
// A serial line in memory for a board that runs some other sketch: it prints the same line
// every period on a virtual clock, from the open on, and answers nothing. Unread lines pile
// up until read or discarded. Installed for every port name while it lives:
//
//   scripted_line::ChatteringLines lines({'1', '2', '3', '\r', '\n'}, 200ms);
//   device::ConnectProcedure("any", false, nullptr); // "... sendet von sich aus Daten ..."
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace scripted_line {

struct Chatter {
    std::vector<std::uint8_t> line;
    std::chrono::milliseconds period{0};
    std::chrono::milliseconds elapsed{0}; // the virtual clock, since the first open
    long long read = 0;                   // bytes of the endless output read or discarded
};

class ChatteringLines {
public:
    ChatteringLines(std::vector<std::uint8_t> line, std::chrono::milliseconds period);
    ~ChatteringLines(); // the real terminals again
    ChatteringLines(const ChatteringLines&) = delete;
    ChatteringLines& operator=(const ChatteringLines&) = delete;

    std::chrono::milliseconds Elapsed() const { return chatter_->elapsed; }

private:
    std::shared_ptr<Chatter> chatter_;
};

} // namespace scripted_line
