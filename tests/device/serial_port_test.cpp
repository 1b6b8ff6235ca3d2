// The serial layer on a real pseudo-terminal, with a peer on the master side.
#include "device_reset.h"
#include "pty_peer/pty_peer.h"
#include "scratch_directory.h"
#include "without_stdin.h"

#include "device/serial_port.h"
#include "device/serial_transport.h"
#include "device/settings.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <poll.h>
#include <pthread.h>
#include <thread>

namespace {

using pty_peer::LineSettings;

// Another way of opening lines while it lives, the real one again after.
class OpenerGuard {
public:
    explicit OpenerGuard(device::TransportOpener opener) {
        device::SetTransportOpener(std::move(opener));
    }
    ~OpenerGuard() { device::SetTransportOpener({}); }
    OpenerGuard(const OpenerGuard&) = delete;
    OpenerGuard& operator=(const OpenerGuard&) = delete;
};

class SerialPortTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a peer
        // without a port.
        ASSERT_FALSE(peer.PortName().empty());
    }
    void TearDown() override { ResetDevice(); }

    // Waits (without a deadline on the result) until the port has input to read.
    bool InputPending() const {
        pollfd p{device::PortDescriptor(), POLLIN, 0};
        // poll also returns 1 for a hang-up or an error alone, so POLLIN is checked separately.
        return poll(&p, 1, 2000) == 1 && (p.revents & POLLIN);
    }

    // Destroyed only after TearDown, so the reset there runs while the master side still exists.
    pty_peer::PtyPeer peer;
};

// The pseudo-terminal driver forces 8 data bits and no parity on whatever it is given, so
// the data bits are checked on the attribute set and speed and stop bits on the line.
TEST(LineAttributes, DataBitsStopBitsAndSpeed) {
    // Values outside the supported ones fall back instead of failing: 12345 and 0 baud give B9600,
    // and 9 and 4 data bits give CS8. Only stopBits 2 sets CSTOPB, so 3, 0 and -2 all mean one
    // stop bit.
    struct Case {
        int baud, dataBits, stopBits;
        speed_t speed;
        tcflag_t size, stop;
    } cases[] = {
        {9600, 8, 1, B9600, CS8, 0},  {19200, 8, 2, B19200, CS8, CSTOPB},
        {12345, 7, 1, B9600, CS7, 0}, {115200, 6, 2, B115200, CS6, CSTOPB},
        {9600, 5, 3, B9600, CS5, 0},  {9600, 9, 0, B9600, CS8, 0},
        {0, 4, -2, B9600, CS8, 0},
    };
    for (const Case& c : cases) {
        const termios t = device::LineAttributes(c.baud, c.dataBits, c.stopBits);
        EXPECT_EQ(cfgetispeed(&t), c.speed) << c.baud;
        EXPECT_EQ(cfgetospeed(&t), c.speed) << c.baud;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.dataBits;
        EXPECT_EQ(t.c_cflag & CSTOPB, c.stop) << c.stopBits;
        EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS | HUPCL), 0u);
        // CLOCAL makes the line ignore the carrier signal and CREAD enables the receiver. Both
        // must be set, hence the comparison with the full pair instead of a test for non-zero.
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
    }
}

TEST_F(SerialPortTest, OpenSetsSpeedAndStopBitsOnTheLine) {
    struct Case {
        int baud, stopBits;
        LineSettings expected;
    } cases[] = {
        {9600, 1, {9600, 8, 1, false}},
        {19200, 2, {19200, 8, 2, false}},
        {12345, 1, {9600, 8, 1, false}},
        {115200, 3, {115200, 8, 1, false}},
    };
    for (const Case& c : cases) {
        // The port is not closed between rounds, so each open must also replace the settings of
        // the one before: the third case has to bring the line from 19200 baud and two stop bits
        // back to 9600 and one.
        const int fd = device::OpenPortWith(peer.PortName(), c.baud, 8, c.stopBits);
        EXPECT_GT(fd, 0);
        EXPECT_EQ(device::PortReady(), fd);
        const LineSettings line = peer.Line();
        EXPECT_EQ(line, c.expected)
            << c.baud << " " << c.stopBits << " gave " << line.baud << " " << line.stopBits;
    }
}

// An unknown rate falls back to 9600, as 12345 does above, and the open still succeeds. A positive
// descriptor therefore proves nothing about the rate, which is read back from the peer's side.
TEST_F(SerialPortTest, EveryStandardRateReachesTheLine) {
    for (const unsigned baud :
         {50u,      75u,      110u,     134u,     150u,     200u,    300u,     600u,
          1200u,    1800u,    2400u,    4800u,    9600u,    19200u,  38400u,   57600u,
          115200u,  230400u,  460800u,  500000u,  576000u,  921600u, 1000000u, 1152000u,
          1500000u, 2000000u, 2500000u, 3000000u, 3500000u, 4000000u}) {
        EXPECT_GT(device::OpenPortWith(peer.PortName(), static_cast<int>(baud), 8, 1), 0);
        EXPECT_EQ(peer.Line().baud, baud) << baud;
    }
}

TEST_F(SerialPortTest, OpenPortTakesTheSettings) {
    device::CurrentSettings().baudrate = 19200;
    device::CurrentSettings().stopbits = 2;
    EXPECT_GT(device::OpenPort(peer.PortName()), 0);
    EXPECT_EQ(peer.Line(), (LineSettings{19200, 8, 2, false}));
    // The second open must see the defaults again, so OpenPort has to look at the settings on each
    // call and not keep those of the first.
    device::ResetSettings();
    EXPECT_GT(device::OpenPort(peer.PortName()), 0);
    EXPECT_EQ(peer.Line(), (LineSettings{9600, 8, 1, false}));
}

// Whatever an earlier program left on the line is replaced, not edited; in particular no
// hang-up on close, which would drop DTR and reset an attached Arduino.
TEST_F(SerialPortTest, AttributesAreBuiltFromZero) {
    // The peer dirties the line from its own side before the port is opened, so these flags are
    // what the open finds there.
    termios messy = peer.Attributes();
    messy.c_iflag |= ICRNL | IXON | ISTRIP;
    messy.c_oflag |= OPOST | ONLCR;
    messy.c_lflag |= ECHO | ICANON | ISIG;
    messy.c_cflag |= HUPCL | PARENB | PARODD | CRTSCTS;
    ASSERT_TRUE(peer.SetAttributes(messy));

    ASSERT_GT(device::OpenPortWith(peer.PortName(), 19200, 8, 2), 0);
    const termios t = peer.Attributes();
    EXPECT_EQ(t.c_iflag, 0u);
    EXPECT_EQ(t.c_oflag, 0u);
    EXPECT_EQ(t.c_lflag, 0u);
    // CBAUD covers the speed bits, which are left out here. The rest is compared for equality, so
    // a single leftover flag such as HUPCL or CRTSCTS fails the test.
    EXPECT_EQ(t.c_cflag & ~CBAUD, tcflag_t(CREAD | CLOCAL | CS8 | CSTOPB));
    // With VMIN and VTIME both 0, read() returns at once even when nothing has arrived, so waiting
    // for a reply cannot be left to the terminal driver.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(SerialPortTest, MissingPortGivesZeroAndNoPort) {
    // Failure is reported as 0 and not as -1, the same value PortDescriptor() gives when no port
    // is open.
    EXPECT_EQ(device::OpenPortWith("ttyDoesNotExist7", 9600, 8, 1), 0);
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(device::PortReady(), 0);
    // Nothing to talk to: sending is ignored, receiving fails.
    device::SendByte(211);
    EXPECT_EQ(device::ReceiveByte(), -1);
    EXPECT_FALSE(device::SetDTR(true));
}

TEST_F(SerialPortTest, OnlyTerminalsAreOpened) {
    ScratchDirectory scratch("serial");
    const auto file = scratch.Path() / "ttyFile";
    std::ofstream(file) << "keep";
    const std::string viaDev = "../" + file.string().substr(1); // "/dev/../tmp/..."
    // One name is a character device that is no terminal, the other a regular file reached by
    // climbing out of /dev. Both exist, so the refusal must come from what they are and not from a
    // failed lookup.
    for (const std::string& name : {std::string("null"), viaDev}) {
        EXPECT_EQ(device::OpenPortWith(name, 9600, 8, 1), 0) << name;
        EXPECT_EQ(device::PortDescriptor(), 0) << name;
        EXPECT_EQ(device::PortReady(), 0) << name;
        device::SendByte(211);
    }
    std::ifstream in(file);
    std::string content;
    in >> content;
    // The content shows two things: the attempt to open did not truncate the file, and the byte
    // sent afterwards did not end up in it.
    EXPECT_EQ(content, "keep");
}

// Started with stdin closed, open() hands out descriptor 0, which means "no port" here.
TEST_F(SerialPortTest, OpensWhenDescriptorZeroIsFree) {
    const int code = WithoutStdin([this] {
        const int fd = device::OpenPortWith(peer.PortName(), 9600, 8, 1);
        if (fd < 1 || device::PortDescriptor() != fd) return 1;
        if (fcntl(0, F_GETFD) != -1) return 2; // descriptor 0 kept open behind the port's back
        if (!(fcntl(fd, F_GETFD) & FD_CLOEXEC)) return 3;
        device::SendByte(211);
        device::ClosePort();
        return fcntl(fd, F_GETFD) == -1 ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "1: no port, 2: descriptor 0 leaked, 3: not close-on-exec, 4: not closed";
    EXPECT_TRUE(peer.WaitReceived(1, 30000));
    EXPECT_EQ(peer.Received(), (std::vector<std::uint8_t>{211}));
}

TEST_F(SerialPortTest, OpeningAgainClosesTheFirstPort) {
    pty_peer::PtyPeer other;
    const int first = device::OpenPortWith(peer.PortName(), 9600, 8, 1);
    // Marks the first port as connected, so that the check below can show that opening another
    // port clears the flag.
    device::SetConnected(true);
    const int second = device::OpenPortWith(other.PortName(), 9600, 8, 1);
    EXPECT_GT(second, 0);
    EXPECT_FALSE(device::IsConnected());
    // The system hands out the lowest free number, so the second port may get the one the first
    // has just given up. In that case an open descriptor says nothing about the first port.
    if (first != second) {
        EXPECT_EQ(fcntl(first, F_GETFD), -1) << "first descriptor still open";
    }
    device::ClosePort();
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(device::PortReady(), 0);
    EXPECT_EQ(fcntl(second, F_GETFD), -1);
}

TEST_F(SerialPortTest, SendAndReceiveSingleBytes) {
    // The replies are the two ends of the byte range: 0 must not pass for "nothing received", and
    // 255 must not turn into the -1 that means failure.
    peer.Answer(60, {0});
    peer.Answer(58, {255});
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    device::SendByte(60);
    EXPECT_EQ(device::ReceiveByte(), 0);
    device::SendByte(58);
    EXPECT_EQ(device::ReceiveByte(), 255);
    EXPECT_EQ(peer.Received(), (std::vector<std::uint8_t>{60, 58}));
}

TEST_F(SerialPortTest, ReceiveTakesOneByteAtATime) {
    peer.Answer(1, {7, 8});
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    device::SendByte(1);
    EXPECT_EQ(device::ReceiveByte(), 7);
    // Nothing is sent in between, so the 8 comes from the same answer and must have survived the
    // first read.
    EXPECT_EQ(device::ReceiveByte(), 8);
}

// A wait of 500 ms on a real line: the answers come well inside it and well after it, so that
// a loaded machine does not move one across.
TEST_F(SerialPortTest, ReceiveWaitsForALateAnswerButNotForever) {
    peer.Answer(13, {3}, 100);
    peer.Answer(1, {205}, 1500);
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    device::SendByte(13);
    EXPECT_EQ(device::ReceiveByte(), 3);
    device::SendByte(1);
    EXPECT_EQ(device::ReceiveByte(), -1);
}

TEST_F(SerialPortTest, ReceiveBytesCollectsUntilTheCountOrTheDeadline) {
    peer.Answer(0x30, {0x14, 0x10});
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    std::uint8_t reply[3] = {};
    device::SendByte(0x30);
    EXPECT_EQ(device::ReceiveBytes(reply, 2, 1000), 2u);
    EXPECT_EQ(reply[0], 0x14);
    EXPECT_EQ(reply[1], 0x10);
    device::SendByte(0x30);
    // The deadline is no error: the call returns the 2 bytes it did collect, so a caller must
    // compare the result with the count it asked for.
    EXPECT_EQ(device::ReceiveBytes(reply, 3, 300), 2u); // a third byte never comes
}

TEST_F(SerialPortTest, SilenceGivesMinusOne) {
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    // No answer is set up for 211, so the peer takes the byte and stays silent.
    device::SendByte(211);
    EXPECT_EQ(device::ReceiveByte(), -1);
    EXPECT_EQ(device::PortReady(), device::PortDescriptor()); // a time-out closes nothing
}

// A line that hangs up (an adapter pulled) is gone: whichever call meets it first drops the
// connection at once and leaves word of it. A line that only keeps quiet stays open.
TEST_F(SerialPortTest, AHangUpDropsTheConnectionAtOnceSilenceDoesNot) {
    enum class Meets { Silence, HangUpOnARead, HangUpOnAWrite };
    for (const Meets meets : {Meets::Silence, Meets::HangUpOnARead, Meets::HangUpOnAWrite}) {
        SCOPED_TRACE(static_cast<int>(meets));
        pty_peer::PtyPeer board;
        ASSERT_GT(device::OpenPortWith(board.PortName(), 9600, 8, 1), 0);
        device::SetConnected(true);
        if (meets != Meets::Silence) board.Vanish();
        if (meets == Meets::HangUpOnAWrite)
            EXPECT_FALSE(device::SendBytes(std::vector<std::uint8_t>{211}));
        else
            EXPECT_EQ(device::ReceiveByte(), -1);
        const bool gone = meets != Meets::Silence;
        EXPECT_EQ(device::PortDescriptor() == 0, gone);
        EXPECT_EQ(device::PortReady() == 0, gone);
        EXPECT_EQ(device::IsConnected(), !gone);
        EXPECT_EQ(device::TakeConnectionLost(), gone);
        EXPECT_FALSE(device::TakeConnectionLost()); // told once
    }
}

// A line that takes fewer bytes than offered (or none for the moment, its buffers taken) must
// still get every byte of a unit, in order, in as many writes as it needs.
TEST_F(SerialPortTest, ShortAndRefusedWritesStillDeliverTheWholeUnit) {
    std::vector<std::uint8_t> unit(133); // an STK500 page command with its page
    std::iota(unit.begin(), unit.end(), std::uint8_t{1});
    for (const std::size_t most : {1u, 2u, 7u}) {
        SCOPED_TRACE(most);
        bool refuse = false;
        const OpenerGuard opener([&](const std::string& path, const termios& attributes) {
            return device::OpenTerminal(
                path, attributes, [&](int fd, const void* data, std::size_t size) -> ssize_t {
                    if ((refuse = !refuse)) {
                        errno = EAGAIN;
                        return -1;
                    }
                    return device::WriteToKernel(fd, data, std::min(size, most));
                });
        });
        peer.ClearReceived();
        ASSERT_GT(device::OpenPortWith(peer.PortName(), 115200, 8, 1), 0);
        EXPECT_TRUE(device::SendBytes(unit));
        ASSERT_TRUE(peer.WaitReceived(unit.size(), 10000));
        EXPECT_EQ(peer.Received(), unit);
        EXPECT_GT(device::PortDescriptor(), 0);
        device::ClosePort(); // its write call refers to this pass
    }
}

// A signal that comes while the layer waits for the line (a timer, a child that ended, a
// terminal resized) cuts the wait short; it is no reason to give up the reply, nor the line.
TEST_F(SerialPortTest, ASignalDuringTheWaitIsNoFailure) {
    static std::atomic<int> signals{0};
    struct sigaction interrupt {
    }, previous{};
    interrupt.sa_handler = [](int) { ++signals; };
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0; // no SA_RESTART: the wait returns with EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &interrupt, &previous), 0);

    peer.Answer(7, {0x42}, 300);
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    device::SetConnected(true);
    std::atomic<bool> done{false};
    const pthread_t waiting = pthread_self();
    std::thread interrupter([&] {
        while (!done) {
            pthread_kill(waiting, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    device::SendByte(7);
    std::uint8_t reply = 0;
    // A deadline far beyond the answer's delay, so only a failed wait can end this early.
    const std::size_t got = device::ReceiveBytes(&reply, 1, 60000);
    done = true;
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GT(signals.load(), 0);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(reply, 0x42);
    EXPECT_TRUE(device::IsConnected());
    EXPECT_FALSE(device::TakeConnectionLost());
}

TEST_F(SerialPortTest, FlushInputDiscardsWhatArrived) {
    peer.Answer(211, {42});
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    device::SendByte(211);
    // The answer must have arrived before the flush. Otherwise the flush could find an empty
    // queue, and the 42 coming in later would be received after all.
    ASSERT_TRUE(InputPending());
    device::FlushInput();
    EXPECT_EQ(device::ReceiveByte(), -1);
}

// A pseudo-terminal has no modem lines, so raising DTR is refused there; the request goes to
// the configured port and reports the failure instead of pretending.
TEST_F(SerialPortTest, DtrOnAPseudoTerminalIsRefused) {
    ASSERT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
    EXPECT_FALSE(device::SetDTR(true));
    EXPECT_FALSE(device::SetDTR(false));
}

} // namespace
