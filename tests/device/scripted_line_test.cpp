// Connect and detection driven through the transport seam by a byte script in memory, as a
// fuzz target drives them: the same replies give the same names as on a pseudo-terminal.
#include "device_reset.h"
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
        {"silent", {}, {}, false, " nicht erkannt, nur Simulationswerte.", {211, 211, 211}, 2},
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
        {"Pi Pico on the second attempt",
         {0},
         {0, 0},
         false,
         " verhält sich wie ein Pi Pico RP2040 als Quintrel!",
         {211, 211, 211},
         2},
    };
    for (const auto& c : cases) {
        ResetDevice();
        scripted_line::ScriptedLines lines(c.replies, c.hangUpWhenDry);
        for (const std::size_t index : c.timeOutsBefore)
            lines.TimeOutBefore(index);
        const auto result = device::ConnectProcedure("any", false, nullptr);
        EXPECT_EQ(result.message, std::string(" Hardware an any") + c.message) << c.name;
        EXPECT_EQ(lines.Written(), c.written) << c.name;
        EXPECT_EQ(lines.Opens(), c.opens) << c.name;
        device::ClosePort();
    }
}

// A Uno's bootloader swallows the first query; the attempt asks again only once it has let
// go, with nothing sent in between, and finds the board at once. Time does not pass on the
// line, so the pause before the second query is the bootloader's whole patience.
TEST(ScriptedLine, AQueryThatMetABootloaderIsAskedAgainOnlyAfterItsSecond) {
    ResetDevice();
    scripted_line::ScriptedLines lines({0, 0, 3});
    lines.TimeOutBefore(0);
    const auto result = device::ConnectProcedure("any", false, nullptr);
    EXPECT_EQ(result.message, " Hardware an any verhält sich wie ein Arduino mit Quintrel-Script");
    EXPECT_EQ(lines.Written(), (Bytes{211, 211, 211, 13}));
    EXPECT_GE(lines.PausedAfter(1), std::chrono::milliseconds(1000));
    EXPECT_EQ(lines.Opens(), 1);
    device::ClosePort();
}

} // namespace
