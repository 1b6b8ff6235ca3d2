// Identifying the interface and the connect procedure, against a pseudo-terminal peer.
#include "device_reset.h"
#include "pty_peer/pty_peer.h"
#include "without_stdin.h"

#include "device/detection.h"
#include "device/facade.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;
using pty_peer::LineSettings;

class DetectionTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::SetMillisecondClock([] { return 0u; });
        ASSERT_FALSE(peer.PortName().empty());
    }
    void TearDown() override { ResetDevice(); }

    std::string Port() const { return peer.PortName(); }

    pty_peer::PtyPeer peer;
};

TEST_F(DetectionTest, IdentificationAnswers) {
    struct Case {
        const char* name;
        std::optional<std::uint8_t> sketch;    // answer to 13
        std::optional<std::uint8_t> interface; // answer to 1
        const char* expected;
        std::uint8_t adc1, adc2;
        bool asksInterface;
    } cases[] = {
        {"Arduino sketch", 3, 205, "Arduino mit Quintrel-Script", 1, 2, false},
        {"DigiSpark, silent", 2, std::nullopt, "DigiSpark mit Quintrel-Script", 1, 2, true},
        {"SIOS", 2, 10, "SIOS-Interface", 48, 49, true},
        {"SIOS, no sketch answer", std::nullopt, 10, "SIOS-Interface", 48, 49, true},
        {"Quintrel", 0, 205, "Quintrel", 60, 58, true},
        {"Quintrel, no sketch answer", std::nullopt, 200, "Quintrel", 60, 58, true},
        {"Quintrel upper bound", 7, 209, "Quintrel", 60, 58, true},
        {"C-Control", std::nullopt, 20, "C-Control", 1, 2, true},
        {"unknown 15", 0, 15, "Arduino mit Quintrel-Script", 1, 2, true},
        {"unknown 210", std::nullopt, 210, "Arduino mit Quintrel-Script", 1, 2, true},
        {"DigiSpark, unknown 210", 2, 210, "DigiSpark mit Quintrel-Script", 1, 2, true},
        {"silent", std::nullopt, std::nullopt, "Arduino mit Quintrel-Script", 1, 2, true},
    };
    for (const Case& c : cases) {
        ResetDevice();
        // Odd analog commands, to see whether detection replaces them.
        device::CurrentSettings().adc1 = 1;
        device::CurrentSettings().adc2 = 2;
        pty_peer::PtyPeer board;
        board.Answer(211, {0});
        if (c.sketch) board.Answer(13, {*c.sketch});
        if (c.interface) board.Answer(1, {*c.interface});
        ASSERT_GT(device::OpenPort(board.PortName()), 0);
        ASSERT_GE(device::ReadInputs(), 0);

        EXPECT_EQ(device::DetectInterface(), c.expected) << c.name;
        EXPECT_EQ(device::CurrentSettings().adc1, c.adc1) << c.name;
        EXPECT_EQ(device::CurrentSettings().adc2, c.adc2) << c.name;
        const Bytes asked = board.Received();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 1) == 1, c.asksInterface) << c.name;
        // Unanswered identification bytes are no reason to give up the interface.
        EXPECT_TRUE(device::IsConnected()) << c.name;
    }
}

TEST_F(DetectionTest, WithoutConnectionItIsTheSimulation) {
    EXPECT_EQ(device::DetectInterface(), "Simulation");
    peer.Answer(211, {0});
    ASSERT_GT(device::OpenPort(Port()), 0); // open but not connected
    EXPECT_EQ(device::DetectInterface(), "Simulation");
    EXPECT_TRUE(peer.Received().empty());
}

TEST_F(DetectionTest, InterfaceLostBeforeIdentification) {
    peer.Answer(211, {0});
    ASSERT_GT(device::OpenPort(Port()), 0);
    ASSERT_GE(device::ReadInputs(), 0);
    peer.SetAnswering(false);
    EXPECT_EQ(device::DetectInterface(), "Simulation");
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortDescriptor(), 0);
}

class ConnectTest : public DetectionTest {
protected:
    device::ConnectResult Connect(bool ctrl = false) {
        return device::ConnectProcedure(Port(), ctrl,
                                        [this](const std::string& text) { shown.push_back(text); });
    }
    std::vector<std::string> shown;
};

TEST_F(ConnectTest, ArduinoIsRecognised) {
    peer.Answer(211, {0x12});
    peer.Answer(13, {3});
    const auto result = Connect();
    EXPECT_TRUE(result.connected);
    EXPECT_EQ(result.message,
              " Hardware an " + Port() + " verhält sich wie ein Arduino mit Quintrel-Script");
    EXPECT_TRUE(device::IsConnected());
    EXPECT_GT(device::PortReady(), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(peer.Received(), (Bytes{211, 211, 13}));
}

TEST_F(ConnectTest, NothingAnsweringIsReportedAndClosed) {
    const auto result = Connect();
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(result.message, " Hardware an " + Port() + " nicht erkannt, nur Simulationswerte.");
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortDescriptor(), 0);
    // Only input questions, on both attempts; the second ends at 9600 8N1.
    const Bytes asked = peer.Received();
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 211), std::ssize(asked));
    EXPECT_EQ(peer.Line(), (LineSettings{9600, 8, 1, false}));
}

// A Uno resets when the port opens; its factory bootloader keeps the sketch from answering
// for about 1.5 s, a slow board longer. A board that starts answering within 2.5 s of the
// open is named by the first attempt. The quiet time is counted from before the connect,
// so a busy machine can only make the board ready earlier than the connect expects.
TEST_F(ConnectTest, ABoardThatStartsAnsweringLateIsFoundByTheFirstAttempt) {
    for (const int quietMs : {0, 500, 1000, 1500, 2000, 2500}) {
        ResetDevice();
        pty_peer::PtyPeer board;
        board.Answer(211, {0});
        board.Answer(13, {3});
        board.IgnoreUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs));
        const auto result = device::ConnectProcedure(board.PortName(), false, nullptr);
        EXPECT_EQ(result.message, " Hardware an " + board.PortName() +
                                      " verhält sich wie ein Arduino mit Quintrel-Script")
            << quietMs << " ms";
        EXPECT_TRUE(result.connected) << quietMs << " ms";
    }
}

// An interface speaks only when asked. A board that sends on its own (a Uno still running
// some other sketch that prints) is no interface, whether it talks from the start or only
// once its sketch has started, after the first question.
TEST_F(ConnectTest, ABoardThatTalksUnaskedIsNoInterface) {
    for (const bool fromTheStart : {true, false}) {
        ResetDevice();
        pty_peer::PtyPeer board;
        // What such a sketch answers to a question is its own output as well.
        for (const std::uint8_t command : {211, 13, 1})
            board.Answer(command, {'4', '2'});
        std::atomic<bool> stop = false;
        std::thread sketch([&] {
            if (!fromTheStart) board.WaitReceived(1, 5000);
            while (!stop) {
                board.SendUnasked({'5', '1', '2', '\r', '\n'});
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        const auto result = device::ConnectProcedure(board.PortName(), false, nullptr);
        stop = true;
        sketch.join();
        EXPECT_FALSE(result.connected) << fromTheStart;
        EXPECT_TRUE(result.talksUnasked) << fromTheStart;
        EXPECT_EQ(result.message, " Hardware an " + board.PortName() +
                                      " sendet von sich aus Daten: keine Trovela-Firmware? Auf "
                                      "der Startseite „Arduino Uno R3 einmalig einrichten“ wählen.")
            << fromTheStart;
        EXPECT_FALSE(device::IsConnected());
        EXPECT_EQ(device::PortDescriptor(), 0);
    }
}

TEST_F(ConnectTest, MissingPortGivesNoConnection) {
    const auto result = device::ConnectProcedure("ttyDoesNotExist7", false, nullptr);
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(result.message, " Keine Verbindung. /dev/ttyDoesNotExist7 ist nicht (mehr) "
                              "vorhanden. Ist das Gerät angeschlossen?");
    EXPECT_EQ(device::PortDescriptor(), 0);
}

TEST_F(ConnectTest, EmptyPortNameGivesNoConnection) {
    const auto result = device::ConnectProcedure("", false, nullptr);
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(device::PortDescriptor(), 0);
}

// With Ctrl the first attempt runs at 19200 8N2; a real interface at that setting answers it.
TEST_F(ConnectTest, CtrlConnectsAt19200TwoStopBits) {
    peer.AnswerOnlyAt(LineSettings{19200, 8, 2, false});
    peer.Answer(211, {0});
    peer.Answer(1, {205});
    const auto result = Connect(true);
    EXPECT_EQ(shown, (std::vector<std::string>{Port() + ":19200,8,N,2"}));
    EXPECT_TRUE(result.connected);
    EXPECT_EQ(result.message, " Hardware an " + Port() + " verhält sich wie ein Quintrel");
    EXPECT_EQ(device::CurrentSettings().adc1, 60);
}

TEST_F(ConnectTest, CtrlWithoutHardware) {
    const auto result = Connect(true);
    EXPECT_EQ(shown, (std::vector<std::string>{Port() + ":19200,8,N,2"}));
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(result.message, " Hardware an " + Port() + " nicht erkannt, nur Simulationswerte.");
    EXPECT_EQ(peer.Line(), (LineSettings{9600, 8, 1, false})); // the second attempt
}

// A Pi Pico answers only once DTR is up, which the second attempt raises at 9600 8N1. A
// pseudo-terminal has no DTR, so here the board answers only at the second attempt's line
// setting, which differs from the first attempt's (19200 from the settings); the attempt
// itself, and its message, is what is checked.
TEST_F(ConnectTest, SecondAttemptFindsThePiPico) {
    device::CurrentSettings().baudrate = 19200;
    peer.AnswerOnlyAt(LineSettings{9600, 8, 1, false});
    peer.Answer(211, {0});
    peer.Answer(13, {3}); // would be asked if the first attempt had connected
    const auto result = Connect();
    EXPECT_TRUE(result.connected);
    EXPECT_EQ(result.message,
              " Hardware an " + Port() + " verhält sich wie ein Pi Pico RP2040 als Quintrel!");
    EXPECT_TRUE(device::IsConnected());
    const Bytes asked = peer.Received(); // no identification on the second attempt
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 211), std::ssize(asked));
}

// With stdin closed the first attempt's port gets descriptor 0; it must still count as open,
// or the second attempt finds the board and calls it a Pi Pico.
TEST_F(ConnectTest, ArduinoIsRecognisedWithoutStdin) {
    peer.Answer(211, {0});
    peer.Answer(13, {3});
    const std::string expected =
        " Hardware an " + Port() + " verhält sich wie ein Arduino mit Quintrel-Script";
    EXPECT_EQ(WithoutStdin([&] { return Connect().message == expected ? 0 : 1; }), 0);
    EXPECT_EQ(peer.Received(), (Bytes{211, 211, 13}));
}

TEST_F(ConnectTest, UnsupportedBaudRateOpensAt9600) {
    device::CurrentSettings().baudrate = 12345;
    peer.AnswerOnlyAt(LineSettings{9600, 8, 1, false});
    peer.Answer(211, {0});
    peer.Answer(13, {3});
    const auto result = Connect();
    // Found by the first attempt, so identified as the sketch, not as the Pi Pico.
    EXPECT_EQ(result.message,
              " Hardware an " + Port() + " verhält sich wie ein Arduino mit Quintrel-Script");
}

// The adapter is pulled while the first query waits: the second attempt finds no port.
TEST_F(ConnectTest, PortVanishingDuringTheFirstAttempt) {
    peer.VanishOn(211);
    const auto result = Connect();
    EXPECT_TRUE(peer.Vanished());
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(result.message, " Keine Verbindung. /dev/" + Port() +
                                  " ist nicht (mehr) vorhanden. Ist das Gerät angeschlossen?");
    EXPECT_EQ(device::PortDescriptor(), 0);
}

// Answering din and then going away, by a hang-up or by falling silent, is no interface.
TEST_F(ConnectTest, InterfaceLostDuringIdentification) {
    for (const bool hangUp : {true, false}) {
        ResetDevice();
        pty_peer::PtyPeer board;
        board.Answer(211, {0});
        board.Answer(13, {3});
        if (hangUp)
            board.VanishOn(13);
        else
            board.FallSilentAfter(1); // the first din is answered, nothing after it
        const auto result = device::ConnectProcedure(board.PortName(), false, nullptr);
        EXPECT_FALSE(result.connected) << hangUp;
        EXPECT_EQ(result.message,
                  " Hardware an " + board.PortName() + " nicht erkannt, nur Simulationswerte.")
            << hangUp;
        EXPECT_FALSE(device::IsConnected());
        EXPECT_EQ(device::PortDescriptor(), 0);
    }
}

// A board that answers the sketch query with a stray byte after its reply: the stray byte
// must not become the answer to the next query.
TEST_F(ConnectTest, AStrayByteShiftsNoLaterReply) {
    peer.Answer(211, {0});
    peer.Answer(13, {3, 99});
    peer.Answer(60, {200});
    peer.Answer(58, {100});
    ASSERT_TRUE(Connect().connected);
    EXPECT_EQ(device::ReadAnalog(1), 200);
    EXPECT_EQ(device::ReadAnalog(2), 100);
    EXPECT_EQ(device::ReadAnalog(1), 200);
}

TEST_F(ConnectTest, ReconnectingReplacesTheOpenPort) {
    peer.Answer(211, {0});
    peer.Answer(13, {3});
    ASSERT_TRUE(Connect().connected);
    pty_peer::PtyPeer other;
    const auto result = device::ConnectProcedure(other.PortName(), false, nullptr);
    EXPECT_FALSE(result.connected);
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_FALSE(device::IsConnected());
}

} // namespace
