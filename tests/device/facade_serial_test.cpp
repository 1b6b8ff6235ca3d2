// The facade over a serial interface played by a pseudo-terminal peer.
#include "device_reset.h"
#include "fake_i2c/chips.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "pty_peer/pty_peer.h"

#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

class FacadeSerialTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::SetMillisecondClock([] { return 5000u; }); // simulation: 0 on A
        device::I2cOpen(device::CurrentSettings().i2cBUS);
        // The replies differ from the simulated 0, so a result of 0x5A, 100 or 200 shows that the
        // interface answered.
        peer.Answer(211, {0x5A});
        peer.Answer(60, {100});
        peer.Answer(58, {200});
        // The byte after 81 or 64 is taken as a value, even if it equals a command such as 211.
        peer.TakesValue(81);
        peer.TakesValue(64);
        ASSERT_GT(device::OpenPort(peer.PortName()), 0);
    }
    void TearDown() override { ResetDevice(); }

    void Connect() {
        ASSERT_EQ(device::ReadInputs(), 0x5A);
        ASSERT_TRUE(device::IsConnected());
        peer.ClearReceived();
        bus.ClearLog();
    }

    fake_i2c::FakeI2cBus bus;
    pty_peer::PtyPeer peer;
};

TEST_F(FacadeSerialTest, InputsOnAnOpenPortConnectWhenTheInterfaceAnswers) {
    EXPECT_FALSE(device::IsConnected());
    // Pins at 0x11 would give a different result if the query went to the bus instead of the port.
    bus.Add<fake_i2c::Pcf8574>(0x25)->SetPins(0x11);
    EXPECT_EQ(device::ReadInputs(), 0x5A);
    EXPECT_TRUE(device::IsConnected());
    EXPECT_EQ(peer.Received(), (Bytes{211}));
    EXPECT_EQ(device::LastInputs(), 0); // only I2C and the simulation set it
    EXPECT_TRUE(bus.Log().empty());
}

TEST_F(FacadeSerialTest, AnalogReadsUseTheCommandBytesAndLeaveTheBusAlone) {
    bus.Add<fake_i2c::Pcf8591>(0x48);
    Connect();
    EXPECT_EQ(device::ReadAnalog(1), 100);
    EXPECT_EQ(device::ReadAnalog(2), 200);
    EXPECT_EQ(peer.Received(), (Bytes{60, 58}));
    EXPECT_TRUE(bus.Log().empty());
}

TEST_F(FacadeSerialTest, CommandBytesComeFromTheSettings) {
    device::Settings& s = device::CurrentSettings();
    s.din = 100;
    s.adc1 = 48;
    s.dout = 7;
    peer.Answer(100, {0x0F});
    peer.Answer(48, {33});
    peer.TakesValue(7);
    EXPECT_EQ(device::ReadInputs(), 0x0F);
    EXPECT_EQ(device::ReadAnalog(1), 33);
    device::WriteOutputs(211); // a value, not a command for the peer
    // Writes bring no reply that would show the peer has read them, so wait for all four bytes
    // before comparing.
    ASSERT_TRUE(peer.WaitReceived(4, 30000));
    EXPECT_EQ(peer.Received(), (Bytes{100, 48, 7, 211}));
}

TEST_F(FacadeSerialTest, WritesGoToTheInterfaceAndToPresentChips) {
    auto out = bus.Add<fake_i2c::Pcf8574>(0x26);
    auto dac = bus.Add<fake_i2c::Dac12>(0x60);
    Connect();
    device::WriteOutputs(0xC3);
    device::WriteAnalog(254);
    ASSERT_TRUE(peer.WaitReceived(4, 30000));
    EXPECT_EQ(peer.Received(), (Bytes{81, 0xC3, 64, 254}));
    EXPECT_EQ(out->Latch(), 0xC3);
    // The 8-bit value fills the top of the 12-bit code: 254 · 16 = 4064.
    EXPECT_EQ(dac->Code(), 4064);
    EXPECT_EQ(device::LastOutputs(), 0xC3);
    EXPECT_EQ(device::LastAnalogOut(), 254);
}

TEST_F(FacadeSerialTest, WritesBeforeConnectingSendNothing) {
    device::WriteOutputs(1);
    device::WriteAnalog(2);
    EXPECT_EQ(device::ReadInputs(), 0x5A); // the first byte the peer sees is this query
    EXPECT_EQ(peer.Received(), (Bytes{211}));
}

// An interface that stops answering ends the connection at the first read; the port is
// closed, and the next call already answers from the simulation without touching the port.
TEST_F(FacadeSerialTest, DroppedConnectionFallsBackToTheSimulation) {
    Connect();
    peer.SetAnswering(false);
    // The call that meets the silence reports -1; only the calls after it get simulated values.
    EXPECT_EQ(device::ReadAnalog(1), -1);
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(device::PortReady(), 0);
    EXPECT_EQ(device::ReadAnalog(1), 0);
    EXPECT_EQ(device::ReadInputs(), 0);
    device::WriteOutputs(0xFF);
    // The 60 is from the failed read; the later reads and the write added nothing.
    EXPECT_EQ(peer.Received(), (Bytes{60}));
    EXPECT_TRUE(device::TakeConnectionLost()); // once, for whoever reports it
    EXPECT_FALSE(device::TakeConnectionLost());
}

TEST_F(FacadeSerialTest, DisconnectingByHandIsNoLoss) {
    Connect();
    device::ClosePort();
    EXPECT_FALSE(device::TakeConnectionLost());
}

// Output that cannot get out is a failed exchange like a reply that does not come: a line
// that takes nothing for about a second, or one that hangs up.
TEST_F(FacadeSerialTest, OutputThatCannotGetOutEndsTheConnection) {
    for (const bool hangUp : {false, true}) {
        // Closes the port SetUp opened, so each pass connects to its own board.
        ResetDevice();
        pty_peer::PtyPeer board;
        board.Answer(211, {0});
        board.TakesValue(81);
        ASSERT_GT(device::OpenPort(board.PortName()), 0);
        ASSERT_GE(device::ReadInputs(), 0);
        if (hangUp)
            board.Vanish();
        else
            board.ReadAtMost(0);
        long writes = 0;
        // A stalled line still accepts bytes until its buffers are full, so many writes may
        // succeed first; the limit ends the loop if the connection never drops.
        while (device::IsConnected() && writes < 1000000) {
            device::WriteOutputs(static_cast<std::uint8_t>(writes));
            ++writes;
        }
        EXPECT_FALSE(device::IsConnected()) << hangUp;
        EXPECT_EQ(device::PortDescriptor(), 0) << hangUp;
        EXPECT_TRUE(device::TakeConnectionLost()) << hangUp;
        // After a hang-up the very first write fails; the count for a stalled line depends on
        // buffer sizes and is not checked.
        if (hangUp) {
            EXPECT_EQ(writes, 1);
        }
    }
}

TEST_F(FacadeSerialTest, ShutdownSwitchesEverythingOffBeforeThePortCloses) {
    auto out = bus.Add<fake_i2c::Pcf8574>(0x26);
    auto converter = bus.Add<fake_i2c::Pcf8591>(0x48);
    Connect();
    device::WriteOutputs(0xC3);
    device::WriteAnalog(200);
    // Let the ordinary writes arrive before clearing, or they could mix with the shutdown bytes.
    ASSERT_TRUE(peer.WaitReceived(4, 30000));
    peer.ClearReceived();
    device::HardwareShutdown();
    ASSERT_TRUE(peer.WaitReceived(4, 30000));
    EXPECT_EQ(peer.Received(), (Bytes{81, 0, 64, 0}));
    EXPECT_EQ(out->Latch(), 0);
    EXPECT_EQ(converter->Output(), 0);
    EXPECT_EQ(device::PortDescriptor(), 0);
}

TEST_F(FacadeSerialTest, DroppedConnectionOnTheInputQuery) {
    Connect();
    peer.SetAnswering(false);
    EXPECT_EQ(device::ReadInputs(), -1);
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortReady(), 0);
    EXPECT_EQ(device::ReadInputs(), 0);
}

TEST_F(FacadeSerialTest, PortVanishingMidExchange) {
    Connect();
    // The peer goes away on receiving the command for input 2, so the read has sent its byte but
    // gets no reply.
    peer.VanishOn(58);
    EXPECT_EQ(device::ReadAnalog(2), -1);
    EXPECT_TRUE(peer.Vanished());
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(device::ReadAnalog(1), 0);
    // With the port gone, writes only have to return.
    device::WriteOutputs(3);
    device::WriteAnalog(4);
}

TEST_F(FacadeSerialTest, StaleBytesAreFlushedBeforeTheInputQuery) {
    peer.Answer(60, {1, 2, 3}); // a confused interface sends more than asked
    Connect();
    // The read takes 1 and leaves 2 and 3 behind; without the flush the input query would return 2
    // instead of 0x5A.
    EXPECT_EQ(device::ReadAnalog(1), 1);
    EXPECT_EQ(device::ReadInputs(), 0x5A);
}

} // namespace
