// Connect and detection driven through the transport seam by a byte script in memory, as a
// fuzz target drives them: the same replies give the same names as on a pseudo-terminal.
#include "device_reset.h"
#include "scripted_line/chattering_line.h"
#include "scripted_line/scripted_line.h"

#include "device/detection.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ScriptedLine, ConnectReadsItsRepliesFromTheScript) {
    const struct {
        const char* name;
        Bytes replies;
        std::vector<std::size_t> timeOutsBefore;
        bool hangUpWhenDry;
        const char* message; // after " Hardware an any"
        Bytes written;
        int opens;
        bool needsDtr = false;
    } cases[] = {
        {"Arduino",
         {0, 0, 3},
         {},
         false,
         " verhält sich wie ein Arduino mit Quintrel-Script",
         {211, 211, 13},
         1},
        {"SIOS",
         {0, 0, 2, 10},
         {},
         false,
         " verhält sich wie ein SIOS-Interface",
         {211, 211, 13, 1},
         1},
        // A board still starting is asked again and again; the second attempt asks a few times.
        {"silent", {}, {}, false, " nicht erkannt, nur Simulationswerte.", Bytes(29, 211), 2},
        {"inputs all high",
         {0xFF, 0, 3},
         {},
         false,
         " verhält sich wie ein Arduino mit Quintrel-Script",
         {211, 211, 13},
         1},
        {"hang-up after din",
         {0},
         {},
         true,
         " nicht erkannt, nur Simulationswerte.",
         {211, 211},
         1},
        // The bootloader swallows the first query; identification then meets silence.
        {"bootloader, then no identification",
         {0, 0},
         {0},
         false,
         " verhält sich wie ein Arduino mit Quintrel-Script",
         {211, 211, 211, 13, 1},
         1},
        // A port that has hung up is asked nothing more, on either attempt.
        {"hang-up at once", {}, {}, true, " nicht erkannt, nur Simulationswerte.", {211}, 2},
        // Silent until DTR is raised, which only the second attempt does.
        {"Pi Pico on the second attempt",
         {0},
         {},
         false,
         " verhält sich wie ein Pi Pico RP2040 als Quintrel!",
         Bytes(27, 211),
         2,
         true},
    };
    for (const auto& c : cases) {
        ResetDevice();
        scripted_line::ScriptedLines lines(c.replies, c.hangUpWhenDry);
        for (const std::size_t index : c.timeOutsBefore)
            lines.TimeOutBefore(index);
        if (c.needsDtr) lines.NeedDtr();
        const auto result = device::ConnectProcedure("any", false, nullptr);
        EXPECT_EQ(result.message, std::string(" Hardware an any") + c.message) << c.name;
        EXPECT_EQ(lines.Written(), c.written) << c.name;
        EXPECT_EQ(lines.Opens(), c.opens) << c.name;
        device::ClosePort();
    }
}

// A Uno resets when the port opens and its bootloader keeps the sketch from answering for
// about 1.5 s, longer on a slow board: any start within 2.5 s is found by the first attempt.
TEST(ScriptedLine, ABoardThatStartsAnsweringLateIsFoundAtTheFirstConnect) {
    for (const int quietMs : {0, 500, 1000, 1420, 1500, 2000, 2500}) {
        ResetDevice();
        scripted_line::ScriptedLines lines({0, 0, 3});
        lines.QuietFor(std::chrono::milliseconds(quietMs));
        const auto result = device::ConnectProcedure("any", false, nullptr);
        EXPECT_EQ(result.message,
                  " Hardware an any verhält sich wie ein Arduino mit Quintrel-Script")
            << quietMs << " ms";
        EXPECT_EQ(lines.Opens(), 1) << quietMs << " ms";
        device::ClosePort();
    }
}

// On the line's virtual clock: a silent port is given up within 3 s, a port that has hung up
// at once, without waiting for anything.
TEST(ScriptedLine, HowLongAConnectWaitsForNothing) {
    for (const bool hangUp : {false, true}) {
        ResetDevice();
        scripted_line::ScriptedLines lines({}, hangUp);
        EXPECT_FALSE(device::ConnectProcedure("any", false, nullptr).connected);
        if (hangUp)
            EXPECT_EQ(lines.Elapsed(), std::chrono::milliseconds(0));
        else
            EXPECT_LE(lines.Elapsed(), std::chrono::milliseconds(3000));
        device::ClosePort();
    }
}

// A Uno still running a school sketch that prints a line every delay(50) to delay(500) and
// answers nothing is no interface, whether its line arrives during the first listen or after
// a question, and even when what it prints looks like our replies.
TEST(ScriptedLine, ABoardPrintingOnItsOwnIsNoInterface) {
    const Bytes line = {'1', '2', '3', '\r', '\n'};
    const struct {
        Bytes printed;
        int periodMs;
    } cases[] = {{line, 50}, {line, 100}, {line, 250}, {line, 500}, {{3}, 100}, {{3}, 500}};
    for (const auto& c : cases) {
        ResetDevice();
        scripted_line::ChatteringLines lines(c.printed, std::chrono::milliseconds(c.periodMs));
        const auto result = device::ConnectProcedure("any", false, nullptr);
        const std::string what =
            std::to_string(c.printed.size()) + " bytes every " + std::to_string(c.periodMs) + " ms";
        EXPECT_FALSE(result.connected) << what;
        EXPECT_TRUE(result.talksUnasked) << what;
        EXPECT_EQ(result.message, device::UnaskedDataText("any", false)) << what;
        EXPECT_FALSE(device::IsConnected()) << what;
    }
}

} // namespace
