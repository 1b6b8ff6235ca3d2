#pragma once
// A bare termios line to the emulated board, without Trovela's serial layer: for checking the
// board and the firmware on their own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RawLine {
public:
    RawLine(const std::string& port, int baud);
    ~RawLine();
    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    bool Ok() const { return fd_ >= 0; }
    void Send(std::vector<std::uint8_t> bytes);
    // The next byte within timeoutMs, or nothing.
    std::optional<std::uint8_t> Receive(int timeoutMs = 500);

private:
    int fd_ = -1;
};
