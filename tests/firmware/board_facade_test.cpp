// Trovela's own connect procedure and facade against the interface firmware on the emulated
// Uno: what the I/O panel would show and set.
#include "emulated_uno.h"
#include "recording_ui.h"
#include "upload_fixture.h"

#include "device/arduino_upload.h"
#include "device/detection.h"

namespace {

using simavr_harness::EmulatedUno;
using simavr_harness::kPinA0;

// Google Test makes a new fixture object for each test, so each one starts with a freshly built
// board and its own connect run.
class FacadeOnEmulatedUno : public UploadTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a connected
    // board.
    void SetUp() override {
        UploadTest::SetUp();
        ASSERT_TRUE(board_.Ok()) << board_.Error();
        connect_ = device::ConnectProcedure(board_.PortName(), false, nullptr);
        ASSERT_TRUE(connect_.connected) << connect_.message;
    }
    EmulatedUno board_{simavr_harness::InterfaceBoard()};
    device::ConnectResult connect_;
};

TEST_F(FacadeOnEmulatedUno, ConnectFindsTheArduinoSketch) {
    EXPECT_EQ(connect_.message, " Hardware an " + board_.PortName() +
                                    " verhält sich wie ein Arduino mit Quintrel-Script");
}

// The board counts analog inputs from 0, the facade from 1. With 5000 as full scale, 2000 gives
// 0.4 * 256 = 102.4 and 3000 gives 153.6; both are cut, not rounded, to 102 and 153.
TEST_F(FacadeOnEmulatedUno, ReadsTheVoltagesOnAZeroAndAOne) {
    board_.SetAnalogInput(0, 2000);
    board_.SetAnalogInput(1, 3000);
    EXPECT_EQ(device::ReadAnalog(1), 102);
    EXPECT_EQ(device::ReadAnalog(2), 153);
}

TEST_F(FacadeOnEmulatedUno, ReadsTheLevelsOnPinsTwoToNine) {
    // 0x93 is 1001 0011, so pins 2, 3, 6 and 9 are high. Read in reverse bit order it would be
    // 0xC9, so a swapped order shows.
    const int pattern = 0x93;
    for (int bit = 0; bit < 8; ++bit)
        board_.DriveInput(2 + bit, pattern & (1 << bit));
    EXPECT_EQ(device::ReadInputs(), pattern);
}

TEST_F(FacadeOnEmulatedUno, OutputsAndTheAnalogOutputShowOnThePins) {
    // Indexed by output bit: 0x5A sets bits 1, 3, 4 and 6, which are pins 11, 13, A2 and A4.
    const int pins[8] = {10, 11, 12, 13, kPinA0 + 2, kPinA0 + 3, kPinA0 + 4, kPinA0 + 5};
    device::WriteOutputs(0x5A);
    ASSERT_GE(device::ReadInputs(), 0); // answered after the output bytes were taken
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(board_.PinLevel(pins[bit]), (0x5A >> bit) & 1) << "pin " << pins[bit];

    // Pin 10 carried output bit 0 above and now carries the analog output. 128 is expected to be
    // high for 129 of 256 counts, about 0.504; the tolerance is a little over one count (0.0039).
    device::WriteAnalog(128);
    ASSERT_GE(device::ReadInputs(), 0);
    EXPECT_NEAR(board_.PinDutyCycle(10), 129.0 / 256, 0.005);
}

// A reused Uno still runs a sketch that prints; it starts once the bootloader has let go, after
// the connect's first questions. It is no interface until the upload has replaced it.
TEST_F(UploadTest, AReusedUnoThatPrintsIsAnInterfaceOnlyAfterTheUpload) {
    EmulatedUno board(simavr_harness::ChatteringUno());
    ASSERT_TRUE(board.Ok()) << board.Error();
    const std::string port = board.PortName();
    const auto before = device::ConnectProcedure(port, false, nullptr);
    EXPECT_FALSE(before.connected);
    EXPECT_EQ(before.message, " Hardware an " + port +
                                  " sendet von sich aus Daten: keine Trovela-Firmware? Auf der "
                                  "Startseite „Arduino Uno R3 einmalig einrichten“ wählen.");
    EXPECT_EQ(device::PortDescriptor(), 0);

    // Closing the port left DTR up (no hang-up on close), so the upload's open does not reset
    // the board, and its own reset pulse does not cross a pseudo-terminal: press the button.
    board.PressReset();
    RecordingUi ui(port);
    ASSERT_TRUE(device::UploadFirmware(port, ui)) << ui.statuses.back();
    ASSERT_FALSE(ui.connects.empty());
    EXPECT_EQ(ui.connects.front(),
              " Hardware an " + port + " verhält sich wie ein Arduino mit Quintrel-Script");
}

} // namespace
