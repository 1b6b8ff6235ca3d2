// The character controller as its expander drives it: where the address counter goes in
// either line mode and how a 4x20 glass shows the two lines, which edge of E takes the data
// lines, and the interface width, which an initialisation must set from any state.
#include "device/hd44780.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t kRegisterSelect = 0x01;
constexpr std::uint8_t kRead = 0x02;
constexpr std::uint8_t kEnable = 0x04;
constexpr std::uint8_t kBacklight = 0x08;

// A driver on the expander: each strobe sets the lines with E low, raises E and lowers it.
struct Driver {
    device::Hd44780 lcd;

    static std::uint8_t Lines(std::uint8_t nibble, bool data) {
        return static_cast<std::uint8_t>(nibble << 4 | (data ? kRegisterSelect : 0) | kBacklight);
    }
    // The instruction that the falling edge completed, if any.
    std::optional<std::uint8_t> Strobe(std::uint8_t nibble, bool data = false) {
        const std::uint8_t lines = Lines(nibble, data);
        lcd.Write(lines); // after power-up the expander's lines, E among them, are high
        EXPECT_EQ(lcd.Write(lines | kEnable), std::nullopt) << "acted on the rising edge";
        return lcd.Write(lines);
    }
    void Byte(std::uint8_t value, bool data = false) {
        Strobe(value >> 4, data);
        Strobe(value & 0x0F, data);
    }
    // Initialisation by instruction: three times 8-bit, then 4-bit, whatever state it meets.
    void Initialise(bool twoLines) {
        for (int i = 0; i < 3; ++i)
            Strobe(0x3);
        Strobe(0x2);
        Byte(twoLines ? 0x28 : 0x20);
        Byte(0x0C); // display on
        Byte(0x01); // clear
        Byte(0x06); // increment
    }
    void Text(std::string_view text) {
        for (const char c : text)
            Byte(static_cast<std::uint8_t>(c), true);
    }
    void Address(std::uint8_t address) { Byte(static_cast<std::uint8_t>(0x80 | address)); }
};

// 80 distinct characters: 0-9, A-Z, a-z and some signs.
std::string Characters(int count) {
    static const std::string pool =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+-./:;<=>?@";
    return pool.substr(0, static_cast<std::size_t>(count));
}

struct CounterCase {
    bool twoLines;
    bool increment;
    std::uint8_t start;
    int writes;
    std::uint8_t expected;
};

// Two lines: 0x00-0x27 and 0x40-0x67, each running on into the other; one line: 0x00-0x4F.
TEST(Hd44780, TheAddressCounterRunsThroughDisplayMemoryOfTheLineMode) {
    const CounterCase cases[] = {
        {true, true, 0x00, 40, 0x40},  {true, true, 0x27, 1, 0x40},   {true, true, 0x13, 1, 0x14},
        {true, true, 0x40, 40, 0x00},  {true, true, 0x67, 1, 0x00},   {true, true, 0x00, 80, 0x00},
        {true, false, 0x40, 1, 0x27},  {true, false, 0x00, 1, 0x67},  {true, false, 0x67, 40, 0x27},
        {false, true, 0x00, 40, 0x28}, {false, true, 0x27, 1, 0x28},  {false, true, 0x3F, 1, 0x40},
        {false, true, 0x4F, 1, 0x00},  {false, true, 0x00, 80, 0x00}, {false, false, 0x00, 1, 0x4F},
        {false, false, 0x40, 1, 0x3F}, {false, false, 0x28, 1, 0x27},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.twoLines ? "two lines" : "one line") << (c.increment ? " up" : " down")
                     << " from 0x" << std::hex << int{c.start} << std::dec << ", " << c.writes
                     << " writes");
        Driver driver;
        driver.Initialise(c.twoLines);
        if (!c.increment) driver.Byte(0x04);
        driver.Address(c.start);
        ASSERT_EQ(driver.lcd.AddressCounter(), c.start);
        driver.Text(std::string(static_cast<std::size_t>(c.writes), '*'));
        EXPECT_EQ(int{driver.lcd.AddressCounter()}, int{c.expected});
    }
}

// A 4x20 glass shows the first line's 40 characters on rows 0 and 2, the second line's on
// rows 1 and 3; in one-line mode the 80 characters run on and only rows 0 and 2 are driven.
TEST(Hd44780, FourRowsShowTheLinesOfDisplayMemory) {
    const std::string text = Characters(80);
    const auto part = [&text](int from, int count) {
        return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    };
    const std::string blank(20, ' ');
    struct Case {
        bool twoLines;
        std::array<std::string, 4> screen;
        std::array<std::string, 4> rows;
    };
    const Case cases[] = {
        {true,
         {part(0, 20), part(40, 20), part(20, 20), part(60, 20)},
         {part(0, 20), part(40, 20), part(20, 20), part(60, 20)}},
        // 0x28-0x3F are on no row; 0x40-0x4F begin row 1's memory.
        {false,
         {part(0, 20), blank, part(20, 20), blank},
         {part(0, 20), part(64, 16) + "    ", part(20, 20), blank}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoLines ? "two lines" : "one line");
        Driver driver;
        driver.Initialise(c.twoLines);
        driver.Text(text);
        EXPECT_EQ(driver.lcd.Screen(), c.screen);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(driver.lcd.Row(row), c.rows[static_cast<std::size_t>(row)]) << row;
    }
}

// The lines count as they are while E falls: what they showed while E rose or stayed high,
// and anything during a read, is not taken.
TEST(Hd44780, DataLinesAreTakenOnTheFallingEdgeOfE) {
    Driver driver;
    driver.Initialise(true);
    const std::uint8_t q = 'Q';

    // The high half changes while E is high: the one present at the fall counts.
    driver.lcd.Write(Driver::Lines(0x4, true));
    driver.lcd.Write(Driver::Lines(0x4, true) | kEnable);
    driver.lcd.Write(Driver::Lines(q >> 4, true) | kEnable);
    driver.lcd.Write(Driver::Lines(q >> 4, true));
    // The low half: nothing is written while E is still high.
    driver.lcd.Write(Driver::Lines(q & 0x0F, true));
    driver.lcd.Write(Driver::Lines(q & 0x0F, true) | kEnable);
    EXPECT_EQ(driver.lcd.Row(0)[0], ' ');
    EXPECT_EQ(driver.lcd.AddressCounter(), 0);
    driver.lcd.Write(Driver::Lines(q & 0x0F, true));
    EXPECT_EQ(driver.lcd.Row(0)[0], 'Q');
    EXPECT_EQ(driver.lcd.AddressCounter(), 1);

    // Data lines that change while E stays low, and a strobe that reads, write nothing.
    for (const std::uint8_t nibble : {std::uint8_t{0x5}, std::uint8_t{0x2}, std::uint8_t{0x7}})
        driver.lcd.Write(Driver::Lines(nibble, true));
    for (const std::uint8_t nibble : {std::uint8_t{0x5}, std::uint8_t{0x2}}) {
        driver.lcd.Write(Driver::Lines(nibble, true) | kRead);
        driver.lcd.Write(Driver::Lines(nibble, true) | kRead | kEnable);
        driver.lcd.Write(Driver::Lines(nibble, true) | kRead);
    }
    EXPECT_EQ(driver.lcd.AddressCounter(), 1);
    driver.Text("x");
    EXPECT_EQ(driver.lcd.Row(0).substr(0, 2), "Qx");

    // An instruction is complete, and returned, with the fall of its second half.
    EXPECT_EQ(driver.Strobe(0x8), std::nullopt);
    EXPECT_EQ(driver.Strobe(0x5), 0x85);
    EXPECT_EQ(driver.lcd.AddressCounter(), 5);
}

// Function set changes the width at once: in 8-bit mode every strobe is a whole instruction,
// in 4-bit mode two make a byte, high half first, whatever half was pending before.
TEST(Hd44780, EveryChangeOfTheInterfaceWidthStartsOnAWholeByte) {
    struct Case {
        const char* name;
        void (*before)(Driver&);
    };
    const Case cases[] = {
        {"fresh from power-up", [](Driver&) {}},
        {"in 4-bit mode", [](Driver& d) { d.Initialise(true); }},
        {"in 4-bit mode, half an instruction sent",
         [](Driver& d) {
             d.Initialise(true);
             d.Strobe(0x8);
         }},
        {"in 4-bit mode, half a character sent",
         [](Driver& d) {
             d.Initialise(false);
             d.Strobe(0x4, true);
         }},
        {"half a character sent, then powered up again",
         [](Driver& d) {
             d.Initialise(true);
             d.Strobe(0x4, true);
             d.lcd.PowerUp();
         }},
        {"back in 8-bit mode, where the low half is not wired",
         [](Driver& d) {
             d.Initialise(true);
             d.Byte(0x38);
             d.Strobe(0x8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver driver;
        c.before(driver);
        driver.Initialise(true);
        EXPECT_TRUE(driver.lcd.FourBitMode());
        EXPECT_TRUE(driver.lcd.TwoLines());
        driver.Text("AB");
        EXPECT_EQ(driver.lcd.Screen()[0], "AB" + std::string(18, ' '));

        // To 8 bits from a whole byte: the next strobe is an instruction of its own.
        driver.Byte(0x30);
        EXPECT_FALSE(driver.lcd.FourBitMode());
        EXPECT_EQ(driver.Strobe(0xC), 0xC0);
        EXPECT_EQ(driver.lcd.AddressCounter(), 0x40);
        // And back to 4: two strobes make the next byte.
        EXPECT_EQ(driver.Strobe(0x2), 0x20);
        EXPECT_TRUE(driver.lcd.FourBitMode());
        EXPECT_EQ(driver.Strobe(0x8), std::nullopt);
        EXPECT_EQ(driver.Strobe(0x3), 0x83);
        EXPECT_EQ(driver.lcd.AddressCounter(), 0x03);
        EXPECT_FALSE(driver.lcd.TwoLines()) << "0x20 in 8-bit mode sets one line";
    }
}

} // namespace
