/*
 * Plays a byte script through the transport interface. Each read decides from the shared Script
 * whether the next reply is due, and one that times out moves the virtual clock instead of
 * waiting. Script position and clock outlive a single line, so reopening the port continues the
 * script, while the DTR state starts afresh.
 */
#include "scripted_line.h"

#include <algorithm>
#include <sys/ioctl.h>

namespace scripted_line {
namespace {

class ScriptedLine : public device::SerialTransport {
public:
    explicit ScriptedLine(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    int Descriptor() const override { return 1; } // no descriptor; any number above 0
    device::LineStatus Write(std::span<const std::uint8_t> bytes,
                             std::chrono::milliseconds) override {
        script_->written.insert(script_->written.end(), bytes.begin(), bytes.end());
        return device::LineStatus::Ok;
    }
    device::LineStatus Read(std::span<std::uint8_t> buffer, std::size_t& got,
                            device::LineClock::time_point deadline) override {
        got = 0;
        const bool dry = script_->next >= script_->replies.size();
        if (dry && script_->hangUpWhenDry) return device::LineStatus::HungUp;
        // Reply n needs n + 1 written bytes: after two of them, replies 0 and 1 can be read and a
        // third read times out.
        const bool asked = script_->next < script_->written.size();
        const bool awake = script_->elapsed >= script_->quietFor && (dtr_ || !script_->needsDtr);
        if (!asked || !awake || dry) return TimeOut(deadline);
        // Only the front entry is compared, so the list must be ascending. A read that was unasked
        // or too early has already left and uses up no entry. With {2, 2}, reply 2 comes at the
        // third try.
        if (script_->nextTimeOut < script_->timeOuts.size() &&
            script_->timeOuts[script_->nextTimeOut] == script_->next) {
            ++script_->nextTimeOut;
            return TimeOut(deadline);
        }
        // Checked before next moves on, so an empty buffer loses no reply.
        if (buffer.empty()) return device::LineStatus::Ok;
        buffer[0] = script_->replies[script_->next++];
        got = 1;
        return device::LineStatus::Ok;
    }
    // Unread input is the rest of the script from the host's side: a discard does not reach
    // into the future, so replies stay where they are.
    void DiscardInput() override {}
    void DiscardOutput() override {}
    bool SetModemLine(int line, bool on) override {
        if (line == TIOCM_DTR) dtr_ = on;
        return true;
    }
    void Pause(std::chrono::milliseconds duration) override { script_->elapsed += duration; }

private:
    // The wait ends at its deadline, on the virtual clock.
    device::LineStatus TimeOut(device::LineClock::time_point deadline) {
        const auto left = deadline - device::LineClock::now();
        // A deadline already past adds nothing; a started millisecond counts in full.
        if (left > left.zero())
            script_->elapsed += std::chrono::ceil<std::chrono::milliseconds>(left);
        return device::LineStatus::TimedOut;
    }

    std::shared_ptr<Script> script_;
    // Belongs to the line, not the script: with needsDtr, every newly opened line times out until
    // DTR is raised on it.
    bool dtr_ = false;
};

} // namespace

ScriptedLines::ScriptedLines(std::vector<std::uint8_t> replies, bool hangUpWhenDry)
    : script_(std::make_shared<Script>()) {
    script_->replies = std::move(replies);
    script_->hangUpWhenDry = hangUpWhenDry;
    device::SetTransportOpener([script = script_](const std::string&, const termios&) {
        ++script->opens;
        return device::OpenedLine{std::make_unique<ScriptedLine>(script), 0};
    });
}

std::chrono::milliseconds ScriptedLines::PausedAfter(std::size_t after) const {
    std::chrono::milliseconds paused{0};
    for (const auto& [written, duration] : script_->pauses)
        if (written == after) paused += duration;
    return paused;
}

void ScriptedLines::TimeOutBefore(std::size_t index) {
    auto& timeOuts = script_->timeOuts;
    // Keeps the order Read relies on, whatever the order of calls: 4, 2, 2 gives {2, 2, 4}.
    timeOuts.insert(std::upper_bound(timeOuts.begin(), timeOuts.end(), index), index);
}

ScriptedLines::~ScriptedLines() {
    device::SetTransportOpener({});
}

} // namespace scripted_line
