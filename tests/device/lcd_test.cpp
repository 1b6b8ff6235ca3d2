// The character display through the fake expander and controller model.
#include "device_reset.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "pty_peer/pty_peer.h"

#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/serial_port.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kLcd = 0x27;

std::string Padded(std::string text) {
    text.resize(20, ' ');
    return text;
}

class LcdTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        display = bus.Add<fake_i2c::Hd44780Display>(kLcd);
        device::I2cOpen(device::CurrentSettings().i2cBUS);
        device::I2cSelect(kLcd);
    }
    void TearDown() override { ResetDevice(); }

    // The display after the driver brought it into 4-bit, two-line mode.
    void Initialise() {
        device::LcdInitialise();
        bus.ClearLog();
        display->ClearInstructions();
    }

    fake_i2c::FakeI2cBus bus;
    std::shared_ptr<fake_i2c::Hd44780Display> display;
};

TEST_F(LcdTest, ClearCommandReachesTheExpanderAsFourStrobedBytes) {
    device::LcdBacklight(true);
    bus.ClearLog();
    device::LcdCommand(0x01);
    EXPECT_EQ(bus.BytesWrittenTo(kLcd), (Bytes{0x0C, 0x08, 0x1C, 0x18}));

    device::LcdBacklight(false);
    bus.ClearLog();
    device::LcdCommand(0x01);
    EXPECT_EQ(bus.BytesWrittenTo(kLcd), (Bytes{0x04, 0x00, 0x14, 0x10}));
}

TEST_F(LcdTest, EveryExpanderWriteIsOneByteTransaction) {
    Initialise();
    device::LcdWriteLine(0, 0, "ab");
    ASSERT_FALSE(bus.Log().empty());
    for (const auto& t : bus.Log()) {
        EXPECT_TRUE(t.write);
        EXPECT_EQ(t.address, kLcd);
        EXPECT_EQ(t.bytes.size(), 1u);
    }
}

TEST_F(LcdTest, GreetingShowsOnAControllerFreshFromPowerUp) {
    device::LcdGreeting();
    const auto screen = display->Screen();
    EXPECT_EQ(screen[0], Padded("Willkommen bei"));
    EXPECT_EQ(screen[1], Padded("TrovelaAmberKite"));
    EXPECT_EQ(screen[2], Padded(""));
    EXPECT_EQ(screen[3], Padded(""));
    EXPECT_TRUE(display->Backlight());
    EXPECT_TRUE(display->FourBitMode());
    EXPECT_TRUE(display->TwoLines());
}

// Without the power-up sequence the first strobes reach a controller in 8-bit mode; the
// clear and home commands happen to switch it to 4 bits, but it stays in one-line mode with
// the display off, so the greeting never shows: this is what the initialisation is for.
TEST_F(LcdTest, WithoutInitialisationAFreshControllerStaysDark) {
    device::LcdClear();
    device::LcdWriteLine(0, 0, "Willkommen bei");
    device::LcdWriteLine(0, 1, "TrovelaAmberKite");
    EXPECT_FALSE(display->DisplayOn());
    EXPECT_FALSE(display->TwoLines());
    EXPECT_EQ(display->Screen()[0], Padded(""));
    EXPECT_EQ(display->Screen()[1], Padded(""));
}

// A display plugged in after the greeting starts in 8-bit mode, dark; the presence probe
// that finds it brings it into step, and only then.
TEST_F(LcdTest, ADisplayFoundByTheProbeAfterBeingAbsentIsInitialised) {
    bus.Remove(kLcd);
    device::LcdGreeting();
    EXPECT_FALSE(device::LcdProbe());
    display = bus.Add<fake_i2c::Hd44780Display>(kLcd);
    EXPECT_TRUE(device::LcdProbe());
    EXPECT_TRUE(display->FourBitMode());
    EXPECT_TRUE(display->TwoLines());
    EXPECT_TRUE(display->DisplayOn());
    EXPECT_TRUE(display->Backlight());
    device::LcdWriteLine(0, 0, "Hallo");
    EXPECT_EQ(display->Screen()[0], Padded("Hallo"));
    EXPECT_EQ(bus.SelectedAddress(), kLcd);

    display->ClearInstructions();
    EXPECT_TRUE(device::LcdProbe());
    EXPECT_TRUE(display->Instructions().empty()) << "a present display is left alone";
}

// Swapped between two probes: the first byte that the new display takes starts the
// initialisation, and that byte goes again, so the text shows whole.
TEST_F(LcdTest, ADisplaySwappedBetweenProbesShowsTheNextText) {
    device::LcdGreeting();
    bus.Remove(kLcd);
    device::LcdWriteLine(0, 1, "weg");
    display = bus.Add<fake_i2c::Hd44780Display>(kLcd);
    device::LcdWriteLine(0, 1, "Hallo");
    EXPECT_EQ(display->Screen()[0], Padded(""));
    EXPECT_EQ(display->Screen()[1], Padded("Hallo"));
    display->ClearInstructions();
    device::LcdWriteLine(0, 2, "da");
    EXPECT_EQ(display->Instructions(), (Bytes{0x94})) << "initialised once, not again";
}

TEST_F(LcdTest, UmlautsAndSignsBecomeDisplayCodes) {
    Initialise();
    device::LcdWriteLine(0, 1, "Grüße 25°");
    EXPECT_EQ(display->Instructions(), (Bytes{0xC0}));
    EXPECT_EQ(display->Row(1), Padded("Gr\xF5\xE2"
                                      "e 25\xDF"));
}

TEST_F(LcdTest, CharacterMapping) {
    struct Case {
        const char* text;
        const char* codes;
    } cases[] = {
        {"üÜ", "\xF5\xF5"}, {"äÄ", "\xE1\xE1"},    {"öÖ", "\xEF\xEF"}, {"ß°µ", "\xE2\xDF\xE4"},
        {"abc", "abc"},     {"€", "\xE2\x82\xAC"}, // other sequences stay bytes, one cell each
    };
    for (const Case& c : cases)
        EXPECT_EQ(device::LcdMapText(c.text), c.codes) << c.text;
}

TEST_F(LcdTest, CursorRowsWrapModuloFour) {
    Initialise();
    device::LcdSetCursor(3, 6);
    device::LcdSetCursor(0, 0);
    device::LcdSetCursor(0, 1);
    device::LcdSetCursor(5, 3);
    EXPECT_EQ(display->Instructions(), (Bytes{0x97, 0x80, 0xC0, 0xD9}));
}

TEST_F(LcdTest, LongTextRunsOnInControllerMemoryOrder) {
    Initialise();
    device::LcdWriteLine(0, 0, "abcdefghijklmnopqrstUVWXY");
    EXPECT_EQ(display->Row(0), "abcdefghijklmnopqrst");
    EXPECT_EQ(display->Row(2), Padded("UVWXY"));
}

TEST_F(LcdTest, OffClearsAndDarkens) {
    device::LcdGreeting();
    device::LcdOff();
    for (const auto& row : display->Screen())
        EXPECT_EQ(row, Padded(""));
    EXPECT_FALSE(display->Backlight());
    EXPECT_EQ(device::LcdBacklightBit(), 0);
}

TEST_F(LcdTest, ShutdownLeavesTheDisplayDarkAndClosesBusAndPort) {
    pty_peer::PtyPeer peer;
    const int port = device::OpenPortWith(peer.PortName(), 9600, 8, 1);
    ASSERT_GT(port, 0);
    device::SetConnected(true);
    device::LcdGreeting();
    device::HardwareShutdown();
    EXPECT_EQ(display->Row(0), Padded(""));
    EXPECT_FALSE(display->Backlight());
    EXPECT_FALSE(bus.IsOpen());
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_EQ(device::PortReady(), 0);
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(fcntl(port, F_GETFD), -1) << "port descriptor still open";
}

TEST(LcdWithoutBus, DisplayOperationsRunSilently) {
    ResetDevice();
    fake_i2c::FakeI2cBus bus("/dev/i2c-7"); // the configured /dev/i2c-1 is not there
    device::I2cOpen(device::CurrentSettings().i2cBUS);
    device::LcdGreeting();
    device::LcdWriteLine(0, 2, "Hallo");
    device::LcdClear();
    device::HardwareShutdown();
    EXPECT_FALSE(bus.IsOpen());
    EXPECT_TRUE(bus.Log().empty());
}

} // namespace
