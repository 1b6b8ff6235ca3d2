#pragma once
// A serial line in memory for the protocol code above the transport: whatever is read comes
// from a byte script, one byte per read, and a script that has run dry times out at once.
// Like an interface it speaks only when asked: no reply is handed out before a byte was
// written for it. An interface that keeps quiet for a while is a time-out placed before a
// reply. Time passes only on a virtual clock: a time-out adds the rest of its wait, a pause
// its length. Installed for every port name while it lives:
//
//   scripted_line::ScriptedLines lines({0x00, 0x00, 2, 10}); // din, din, 13 -> 2, 1 -> 10
//   device::ConnectProcedure("any", false, nullptr);        // "... SIOS-Interface"
//   lines.Written();                                          // what the host sent
#include "device/serial_transport.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace scripted_line {

struct Script {
    std::vector<std::uint8_t> replies; // handed out in order, across every line opened
    std::size_t next = 0;
    std::vector<std::size_t> timeOuts; // before reply timeOuts[i] one read times out; ascending
    std::size_t nextTimeOut = 0;
    std::vector<std::uint8_t> written;
    // The pauses asked for, each with the count of bytes written before it.
    std::vector<std::pair<std::size_t, std::chrono::milliseconds>> pauses;
    int opens = 0;
    bool hangUpWhenDry = false; // a dry script hangs up instead of timing out
    bool needsDtr = false;      // replies only on a line whose DTR was raised (a Pi Pico)
    std::chrono::milliseconds quietFor{0}; // replies only once the virtual clock passed this
    std::chrono::milliseconds elapsed{0};  // the virtual clock
};

class ScriptedLines {
public:
    explicit ScriptedLines(std::vector<std::uint8_t> replies, bool hangUpWhenDry = false);
    ~ScriptedLines(); // the real terminals again
    ScriptedLines(const ScriptedLines&) = delete;
    ScriptedLines& operator=(const ScriptedLines&) = delete;

    // The read that would hand out reply number index (replies.size(): the first read of a dry
    // script) times out once first; called again, once more. For a script not yet read from.
    void TimeOutBefore(std::size_t index);

    // Replies only on a line whose DTR was raised.
    void NeedDtr() { script_->needsDtr = true; }
    // Questions before this much virtual time has passed go unanswered (a board starting up).
    void QuietFor(std::chrono::milliseconds quiet) { script_->quietFor = quiet; }
    std::chrono::milliseconds Elapsed() const { return script_->elapsed; }

    const std::vector<std::uint8_t>& Written() const { return script_->written; }
    // How long the host paused in all between its written bytes `after` and `after` + 1.
    std::chrono::milliseconds PausedAfter(std::size_t after) const;
    int Opens() const { return script_->opens; }

private:
    std::shared_ptr<Script> script_;
};

} // namespace scripted_line
