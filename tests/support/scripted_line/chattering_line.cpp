/*
 * Serves reads without storing any output: the virtual clock tells how many bytes were printed so
 * far, and a counter how many of them are gone. Pauses and reads that find nothing move the clock,
 * writes do not. Both values sit in the shared Chatter, so a port opened again carries on from
 * there.
 */
#include "chattering_line.h"

#include "device/serial_transport.h"

namespace scripted_line {
namespace {

class ChatteringLine : public device::SerialTransport {
public:
    explicit ChatteringLine(std::shared_ptr<Chatter> chatter) : chatter_(std::move(chatter)) {}

    int Descriptor() const override { return 1; }
    device::LineStatus Write(std::span<const std::uint8_t>, std::chrono::milliseconds) override {
        return device::LineStatus::Ok;
    }
    device::LineStatus Read(std::span<std::uint8_t> buffer, std::size_t& got,
                            device::LineClock::time_point deadline) override {
        got = 0;
        const auto left = deadline - device::LineClock::now();
        // Rounded up, so a rest of 0.3 ms still moves the virtual clock by 1 ms.
        const auto wait = left > left.zero() ? std::chrono::ceil<std::chrono::milliseconds>(left)
                                             : std::chrono::milliseconds(0);
        if (Printed() == chatter_->read) {
            // Nothing there: wait for the next line, or until the deadline.
            const auto nextLine = (chatter_->elapsed / chatter_->period + 1) * chatter_->period;
            // With a period of 200 ms and the clock at 450, the next line is due at 600: a wait of
            // 100 times out at 550, one of 150 gets the line.
            if (nextLine > chatter_->elapsed + wait) {
                chatter_->elapsed += wait;
                return device::LineStatus::TimedOut;
            }
            chatter_->elapsed = nextLine;
        }
        while (got < buffer.size() && chatter_->read < Printed())
            buffer[got++] = chatter_->line[chatter_->read++ % std::ssize(chatter_->line)];
        return device::LineStatus::Ok;
    }
    // Printed() counts whole lines, so the next read starts with a line's first byte.
    void DiscardInput() override { chatter_->read = Printed(); }
    void DiscardOutput() override {}
    bool SetModemLine(int, bool) override { return true; }
    void Pause(std::chrono::milliseconds duration) override { chatter_->elapsed += duration; }

private:
    // Bytes of all the lines printed so far.
    long long Printed() const {
        // Dividing first leaves out the unfinished period; period must not be 0.
        return chatter_->elapsed / chatter_->period * std::ssize(chatter_->line);
    }

    std::shared_ptr<Chatter> chatter_;
};

} // namespace

ChatteringLines::ChatteringLines(std::vector<std::uint8_t> line, std::chrono::milliseconds period)
    : chatter_(std::make_shared<Chatter>(Chatter{std::move(line), period})) {
    device::SetTransportOpener([chatter = chatter_](const std::string&, const termios&) {
        return device::OpenedLine{std::make_unique<ChatteringLine>(chatter), 0};
    });
}

ChatteringLines::~ChatteringLines() {
    device::SetTransportOpener({});
}

} // namespace scripted_line
