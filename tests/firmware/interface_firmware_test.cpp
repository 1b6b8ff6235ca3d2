// The interface firmware on the emulated Uno, spoken to over a bare line at 9600 baud 8N1.
#include "emulated_uno.h"
#include "raw_line.h"

#include <gtest/gtest.h>

namespace {

using simavr_harness::EmulatedUno;
using simavr_harness::kPinA0;

// One byte starts a command. kDout and kAout take one value byte after it and send no answer; the
// others are answered with one byte.
constexpr std::uint8_t kAdc1 = 60, kAdc2 = 58, kDin = 211, kDout = 81, kAout = 64;
constexpr std::uint8_t kIdentifySketch = 13;

// Arduino pins of output bits 0..7 and of input bits 0..7.
constexpr int kOutputPins[8] = {10, 11, 12, 13, kPinA0 + 2, kPinA0 + 3, kPinA0 + 4, kPinA0 + 5};
constexpr int kInputPins[8] = {2, 3, 4, 5, 6, 7, 8, 9};

class InterfaceFirmware : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(board_.Ok()) << board_.Error();
        ASSERT_TRUE(line_.Ok());
        Settle(); // the firmware has set up its pins once it answers
    }
    // Commands without an answer are done once a later question has been answered.
    void Settle() {
        line_.Send({kIdentifySketch});
        // A failure here during SetUp is fatal, so googletest does not run the test body.
        ASSERT_EQ(line_.Receive(), 3);
    }
    // Returns -1 when nothing comes within Receive's default 500 ms; a real reply is 0 to 255, so
    // the two cannot be confused.
    int Ask(std::uint8_t command) {
        line_.Send({command});
        const auto reply = line_.Receive();
        return reply ? *reply : -1;
    }

    // board_ must stay declared before line_, whose initialiser asks it for the port name;
    // destruction then closes the line before the board goes.
    EmulatedUno board_{simavr_harness::InterfaceBoard()};
    RawLine line_{board_.PortName(), 9600};
};

TEST_F(InterfaceFirmware, IdentifiesAsTheArduinoSketch) {
    EXPECT_EQ(Ask(kIdentifySketch), 3);
}

TEST_F(InterfaceFirmware, IgnoresBytesThatAreNoCommand) {
    line_.Send({1, 0, 0x30, 0x20, 255});
    // The 3 must be the first byte back, so none of the five bytes was answered or took the
    // question as its value.
    EXPECT_EQ(Ask(kIdentifySketch), 3);
    EXPECT_EQ(line_.Receive(100), std::nullopt);
}

TEST_F(InterfaceFirmware, ReadsBothAnalogInputsAsEightBitsOfFiveVolts) {
    struct Case {
        int millivoltsA0, millivoltsA1, expectedA, expectedB;
    };
    // One step is 5000 / 256, about 19.5 mV, rounded down: 1000 mV is 51.2 steps and reads 51,
    // 4000 mV is 204.8 and reads 204, 20 mV just reaches 1.
    for (const Case c :
         {Case{0, 5000, 0, 255}, Case{1000, 4000, 51, 204}, Case{5000, 20, 255, 1}}) {
        board_.SetAnalogInput(0, c.millivoltsA0);
        board_.SetAnalogInput(1, c.millivoltsA1);
        EXPECT_EQ(Ask(kAdc1), c.expectedA) << c.millivoltsA0 << " mV";
        EXPECT_EQ(Ask(kAdc2), c.expectedB) << c.millivoltsA1 << " mV";
    }
}

TEST_F(InterfaceFirmware, OpenInputsReadHighThroughThePullUps) {
    EXPECT_EQ(Ask(kDin), 0xFF);
}

TEST_F(InterfaceFirmware, ReportsInputPinsTwoToNineAsBitsZeroToSeven) {
    for (int bit = 0; bit < 8; ++bit) {
        // One pin is low at a time and goes high again before the next, so a swapped pair of pins
        // shows: pin 2 low must read 0xFE.
        board_.DriveInput(kInputPins[bit], false);
        EXPECT_EQ(Ask(kDin), 0xFF & ~(1 << bit)) << "pin " << kInputPins[bit];
        board_.DriveInput(kInputPins[bit], true);
    }
    for (const int pattern : {0x00, 0xA5, 0x5A}) {
        for (int bit = 0; bit < 8; ++bit)
            board_.DriveInput(kInputPins[bit], pattern & (1 << bit));
        EXPECT_EQ(Ask(kDin), pattern);
    }
}

TEST_F(InterfaceFirmware, SetsOutputPinsFromTheOutputByte) {
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_TRUE(board_.PinIsOutput(kOutputPins[bit])) << "pin " << kOutputPins[bit];
    for (const int value : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xA5, 0xFF, 0x00}) {
        line_.Send({kDout, static_cast<std::uint8_t>(value)});
        // Without this wait the pins could be read before the firmware has taken the value.
        Settle();
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(board_.PinLevel(kOutputPins[bit]), (value >> bit) & 1)
                << "value " << value << ", pin " << kOutputPins[bit];
    }
}

TEST_F(InterfaceFirmware, OutputValueTakesACommandByteAsItsValue) {
    line_.Send({kDout, kDin});
    // Had the firmware run 211 as a command, its answer would arrive ahead of the 3 that Settle
    // expects.
    Settle();
    EXPECT_EQ(board_.PinLevel(10), true);  // 211 = 0xD3: bits 0, 1, 4, 6, 7
    EXPECT_EQ(board_.PinLevel(12), false); // and no answer to the value
}

TEST_F(InterfaceFirmware, DrivesPinTenWithTheAnalogOutputAsPwm) {
    struct Case {
        std::uint8_t value;
        double duty;
    };
    // Fast PWM is high for value + 1 of 256 counts; the ends are plain levels.
    for (const Case c : {Case{64, 65.0 / 256}, Case{200, 201.0 / 256}, Case{0, 0.0}, Case{255, 1.0},
                         Case{1, 2.0 / 256}}) {
        line_.Send({kAout, c.value});
        Settle();
        // The tolerance is little more than one count (1 / 256 is 0.0039), so value 1, with a duty
        // of 0.0078, still fails if the pin stays low.
        EXPECT_NEAR(board_.PinDutyCycle(10), c.duty, 0.005) << "value " << int(c.value);
    }
}

TEST_F(InterfaceFirmware, TheLastCommandDecidesWhatDrivesPinTen) {
    line_.Send({kAout, 128, kDout, 0x00});
    Settle();
    EXPECT_EQ(board_.PinDutyCycle(10), 0.0);
    line_.Send({kAout, 128});
    Settle();
    EXPECT_NEAR(board_.PinDutyCycle(10), 129.0 / 256, 0.005);
}

TEST(InterfaceFirmwareLine, AnswersNothingAtAnotherBaudRate) {
    // The fixture is not used here because its SetUp needs an answer at 9600 baud.
    EmulatedUno board(simavr_harness::InterfaceBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    RawLine line(board.PortName(), 19200);
    line.Send({kIdentifySketch});
    EXPECT_EQ(line.Receive(300), std::nullopt);
    EXPECT_GT(board.DroppedBytes(), 0u);
}

// Behind the bootloader a Uno leaves the factory with, the firmware starts only after the
// bootloader's three LED flashes on pin 13 and its second of listening, once the open has
// reset the board; what is asked before that goes unanswered.
TEST(InterfaceFirmwareLine, StartsAfterTheFactoryBootloaderHasFlashedThreeTimes) {
    EmulatedUno board(simavr_harness::ProgrammedUno());
    ASSERT_TRUE(board.Ok()) << board.Error();
    board.WatchEdges(13);
    RawLine line(board.PortName(), 9600);
    std::optional<std::uint8_t> reply;
    int asked = 0;
    for (; !reply && asked < 300; ++asked) {
        line.Send({kIdentifySketch});
        reply = line.Receive(100);
    }
    ASSERT_EQ(reply, 3);
    EXPECT_EQ(board.AutoResets(), 1);
    EXPECT_EQ(board.RisingEdges(), 3);
    EXPECT_GT(asked, 1);
}

} // namespace
