#include "scripted_line.h"

#include <algorithm>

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
                            device::LineClock::time_point) override {
        got = 0;
        if (script_->nextTimeOut < script_->timeOuts.size() &&
            script_->timeOuts[script_->nextTimeOut] == script_->next) {
            ++script_->nextTimeOut;
            return device::LineStatus::TimedOut;
        }
        if (script_->next >= script_->replies.size())
            return script_->hangUpWhenDry ? device::LineStatus::HungUp
                                          : device::LineStatus::TimedOut;
        if (buffer.empty()) return device::LineStatus::Ok;
        buffer[0] = script_->replies[script_->next++];
        got = 1;
        return device::LineStatus::Ok;
    }
    // Unread input is the rest of the script from the host's side: a discard does not reach
    // into the future, so replies stay where they are.
    void DiscardInput() override {}
    void DiscardOutput() override {}
    bool SetModemLine(int, bool) override { return true; }
    void Pause(std::chrono::milliseconds duration) override {
        script_->pauses.emplace_back(script_->written.size(), duration);
    }

private:
    std::shared_ptr<Script> script_;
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
    timeOuts.insert(std::upper_bound(timeOuts.begin(), timeOuts.end(), index), index);
}

ScriptedLines::~ScriptedLines() {
    device::SetTransportOpener({});
}

} // namespace scripted_line
