// Whatever an interface answers: connect and detection, then the facade's reads and writes on
// the line, all fed from the input's bytes by a scripted line in memory. The input's first byte
// picks Ctrl, whether a dry script hangs up, the baud rate, whether the next five bytes are the
// command bytes and whether connect is clicked twice; the rest are the interface's replies, where
// 0xFF n stands for n reads that time out (0xFF 0x00 for the reply 0xFF itself).
#include "fuzz_check.h"

#include "scripted_line/scripted_line.h"

#include "device/clock.h"
#include "device/detection.h"
#include "device/facade.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr const char* kPort = "any";
constexpr std::uint8_t kIdentifySketch = 13;
constexpr std::uint8_t kIdentifyInterface = 1;

struct Choices {
    bool ctrl = false;
    bool hangUpWhenDry = false;
    bool connectTwice = false;
    std::vector<std::uint8_t> replies;
    std::vector<std::size_t> timeOutsBefore; // reply indices, ascending
};

constexpr std::uint8_t kQuiet = 0xFF;

void ReadReplies(const std::uint8_t* data, std::size_t size, Choices& c) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != kQuiet) {
            c.replies.push_back(data[i]);
            continue;
        }
        const int reads = i + 1 < size ? data[++i] : 1;
        if (reads == 0) c.replies.push_back(kQuiet);
        for (int n = 0; n < reads; ++n)
            c.timeOutsBefore.push_back(c.replies.size());
    }
}

// Reads the choices off the input and puts the settings in place.
Choices Choose(const std::uint8_t* data, std::size_t size) {
    Choices c;
    if (size == 0) return c;
    const std::uint8_t flags = data[0];
    c.ctrl = flags & 1;
    c.hangUpWhenDry = flags & 2;
    c.connectTwice = flags & 32;
    device::Settings& s = device::CurrentSettings();
    constexpr std::array<int, 4> kBauds = {9600, 19200, 115200, 12345}; // the last unsupported
    s.baudrate = kBauds[(flags >> 2) & 3];
    std::size_t at = 1;
    if ((flags & 16) && size >= 6) {
        s.din = data[1];
        s.dout = data[2];
        s.aout = data[3];
        s.adc1 = data[4];
        s.adc2 = data[5];
        at = 6;
    }
    ReadReplies(data + at, size - at, c);
    return c;
}

bool KnownConnectMessage(const std::string& message, bool connected) {
    const std::string head = std::string(" Hardware an ") + kPort;
    // Not connected: nothing answered, or a board talked without being asked.
    if (!connected)
        return message == head + " nicht erkannt, nur Simulationswerte." ||
               message == device::UnaskedDataText(kPort, false);
    for (const char* name :
         {"Arduino mit Quintrel-Script", "DigiSpark mit Quintrel-Script", "SIOS-Interface",
          "C-Control", "Quintrel", "Pi Pico RP2040 als Quintrel!"})
        if (message == head + " verhält sich wie ein " + name) return true;
    return false;
}

// The analog commands stay as set unless detection named an interface that has its own.
void CheckAnalogCommands(const std::string& message, const device::Settings& before) {
    const device::Settings& s = device::CurrentSettings();
    if (message.ends_with("SIOS-Interface")) {
        FUZZ_CHECK(s.adc1 == 48 && s.adc2 == 49);
    } else if (message.ends_with(" Quintrel")) {
        FUZZ_CHECK(s.adc1 == 60 && s.adc2 == 58);
    } else {
        FUZZ_CHECK(s.adc1 == before.adc1 && s.adc2 == before.adc2);
    }
}

// One click on connect, on whatever the line had before.
void Connect(bool ctrl, const scripted_line::ScriptedLines& lines) {
    const device::Settings before = device::CurrentSettings();
    const int opensBefore = lines.Opens();
    const std::size_t writtenBefore = lines.Written().size();
    std::vector<std::string> shown;
    const device::ConnectResult result = device::ConnectProcedure(
        kPort, ctrl, [&shown](const std::string& text) { shown.push_back(text); });

    FUZZ_CHECK(KnownConnectMessage(result.message, result.connected));
    FUZZ_CHECK(device::IsConnected() == result.connected);
    FUZZ_CHECK((device::PortReady() > 0) == result.connected);
    // The message tells how the attempt ended; no lost connection is left to report after it.
    FUZZ_CHECK(!device::TakeConnectionLost());
    const int opens = lines.Opens() - opensBefore;
    FUZZ_CHECK(opens == 1 || opens == 2);
    // Only the second attempt, at 9600 8N1 with DTR up, finds the Pi Pico.
    const bool pico = result.message.ends_with("Pi Pico RP2040 als Quintrel!");
    FUZZ_CHECK(pico == (result.connected && opens == 2));
    FUZZ_CHECK(shown.size() == (ctrl ? 1u : 0u));
    if (ctrl) FUZZ_CHECK(shown.front() == std::string(kPort) + ":19200,8,N,2");

    // Input queries and the two identification bytes, nothing else, and no more than the
    // longest path asks: every input question of the first attempt (a board still in its
    // bootloader), then the input query of detection and both identifications, or the Pi
    // Pico's questions. A board that talks before the first question is asked nothing.
    const std::vector<std::uint8_t> written(lines.Written().begin() +
                                                static_cast<std::ptrdiff_t>(writtenBefore),
                                            lines.Written().end());
    constexpr std::size_t kMostWritten = 26 + 3;
    FUZZ_CHECK(written.empty() ? result.talksUnasked : written.front() == before.din);
    FUZZ_CHECK(written.size() <= kMostWritten);
    for (const std::uint8_t byte : written)
        FUZZ_CHECK(byte == before.din || byte == kIdentifySketch || byte == kIdentifyInterface);
    CheckAnalogCommands(result.message, before);
}

enum class Op { Inputs, Analog1, Analog2, Outputs, AnalogOut };

// One facade call; the bytes it wrote must be its command and value while the line was up,
// and nothing without it. A failed read takes the line down and says so once.
void RunOp(Op op, std::uint8_t value, const scripted_line::ScriptedLines& lines) {
    const device::Settings& s = device::CurrentSettings();
    const bool open = device::PortReady() > 0;
    const bool connected = device::IsConnected();
    const std::size_t before = lines.Written().size();
    std::vector<std::uint8_t> expected;
    int reply = 0;
    switch (op) {
    case Op::Inputs:
        if (open) expected = {s.din};
        reply = device::ReadInputs();
        break;
    case Op::Analog1:
    case Op::Analog2: {
        const int channel = op == Op::Analog1 ? 1 : 2;
        if (connected) expected = {channel == 1 ? s.adc1 : s.adc2};
        reply = device::ReadAnalog(channel);
        break;
    }
    case Op::Outputs:
        if (connected) expected = {s.dout, value};
        device::WriteOutputs(value);
        FUZZ_CHECK(device::LastOutputs() == value);
        break;
    case Op::AnalogOut:
        if (connected) expected = {s.aout, value};
        device::WriteAnalog(value);
        FUZZ_CHECK(device::LastAnalogOut() == value);
        break;
    }
    const std::vector<std::uint8_t>& written = lines.Written();
    FUZZ_CHECK(std::equal(written.begin() + static_cast<std::ptrdiff_t>(before), written.end(),
                          expected.begin(), expected.end()));

    FUZZ_CHECK(reply >= -1 && reply <= 255);
    if (reply < 0) {
        FUZZ_CHECK(!device::IsConnected() && device::PortReady() == 0);
        FUZZ_CHECK(device::TakeConnectionLost());
    }
    FUZZ_CHECK(device::IsConnected() == (device::PortReady() > 0) || !open);
}

constexpr struct {
    Op op;
    std::uint8_t value;
} kSession[] = {
    {Op::Inputs, 0},    {Op::Analog1, 0}, {Op::Analog2, 0},   {Op::Outputs, 0x5A},
    {Op::AnalogOut, 0}, {Op::Inputs, 0},  {Op::Outputs, 211}, {Op::AnalogOut, 255},
    {Op::Analog1, 0},   {Op::Inputs, 0},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    device::ClosePort();
    device::ResetSettings();
    device::ResetFacade();
    std::uint32_t now = 0;
    device::SetMillisecondClock([&now] { return now += 20; });

    const Choices choices = Choose(data, size);
    scripted_line::ScriptedLines lines(choices.replies, choices.hangUpWhenDry);
    for (const std::size_t index : choices.timeOutsBefore)
        lines.TimeOutBefore(index);
    // A second click replaces whatever the first left: a connected port, or none.
    for (int click = 0; click < (choices.connectTwice ? 2 : 1); ++click) {
        Connect(choices.ctrl, lines);
        for (const auto& step : kSession)
            RunOp(step.op, step.value, lines);
    }

    // Once closed, the line hears nothing more, whatever the program still does.
    device::ClosePort();
    const std::size_t closedAt = lines.Written().size();
    device::ReadInputs();
    device::ReadAnalog(1);
    device::WriteOutputs(1);
    device::WriteAnalog(1);
    FUZZ_CHECK(lines.Written().size() == closedAt);
    FUZZ_CHECK(!device::IsConnected() && !device::TakeConnectionLost());

    device::SetMillisecondClock({});
    return 0;
}
