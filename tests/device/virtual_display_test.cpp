// The virtual display: the controller model fed with the driver's expander bytes, read back
// as the UTF-8 text a real display's glass would show.
#include "device_reset.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"

#include "device/i2c_bus.h"
#include "device/lcd.h"

#include <gtest/gtest.h>

namespace {

using Screen = std::array<std::string, 4>;

std::string Padded(std::string text, std::size_t characters) {
    return text + std::string(20 - characters, ' ');
}
std::string Padded(std::string text) {
    return Padded(text, text.size());
}
const std::string kBlank(20, ' ');

// No bus device at all: the bytes reach the model alone.
class VirtualDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        device::I2cOpen(device::CurrentSettings().i2cBUS);
        device::LcdGreeting();
    }
    void TearDown() override { ResetDevice(); }

    static Screen Shown() { return device::VirtualDisplay().ScreenText(); }

    fake_i2c::FakeI2cBus bus{"/dev/i2c-7"}; // the configured /dev/i2c-1 is not there
};

TEST_F(VirtualDisplayTest, GreetingWriteRowsAndNewSheet) {
    EXPECT_EQ(Shown(),
              (Screen{Padded("Willkommen bei"), Padded("TrovelaAmberKite"), kBlank, kBlank}));
    EXPECT_TRUE(device::VirtualDisplay().Backlight());
    EXPECT_FALSE(bus.IsOpen());

    // "Schreibe" writes its line from column 0 of row 1, "Schreibe 0" of row 0; the rest of
    // the greeting stays where the text is shorter.
    device::LcdWriteLine(0, 1, "TEMPERATUR 25° ");
    device::LcdWriteLine(0, 0, " OBEN ");
    EXPECT_EQ(Shown(),
              (Screen{Padded(" OBEN mmen bei"), Padded("TEMPERATUR 25° e", 16), kBlank, kBlank}));

    // "Neues Blatt"
    device::LcdClear();
    EXPECT_EQ(Shown(), (Screen{kBlank, kBlank, kBlank, kBlank}));
    device::LcdWriteLine(0, 1, "ZWEI ");
    EXPECT_EQ(Shown()[1], Padded("ZWEI "));

    device::LcdBacklight(false);
    EXPECT_FALSE(device::VirtualDisplay().Backlight());
    EXPECT_EQ(Shown()[1], Padded("ZWEI ")); // dark, not blank
}

// What the character generator makes of the driver's codes: capitals become the lower-case
// umlauts, ß the β, and bytes outside the table show as the ROM's characters of those codes.
TEST_F(VirtualDisplayTest, TextAsTheRomShowsIt) {
    struct Case {
        const char* written;
        const char* shown;
        std::size_t characters;
    } cases[] = {
        {"Grüße 25°C", "Grüβe 25°C", 10},
        {"ÄÖÜ äöü", "äöü äöü", 7},
        {"5µs", "5μs", 3},
        {"a\\b~c", "a¥b→c", 5},
        {"5 €", "5 β ｬ", 5},        // E2 82 AC: beta, no glyph, katakana
        {"é", "ﾃｩ", 2},             // C3 A9
        {"\x01\x7F\xFF", " ←█", 3}, // user-defined characters show blank
    };
    for (const Case& c : cases) {
        device::LcdClear();
        device::LcdWriteLine(0, 2, c.written);
        EXPECT_EQ(Shown()[2], Padded(c.shown, c.characters)) << c.written;
    }
}

TEST_F(VirtualDisplayTest, VersionCountsWhatTheGlassShows) {
    device::Hd44780& display = device::VirtualDisplay();
    int told = 0;
    display.SetOnChange([&] { ++told; });
    const std::uint64_t start = display.Version();

    device::LcdWriteLine(0, 3, "abc");
    const std::uint64_t written = display.Version();
    EXPECT_GT(written, start);
    device::LcdWriteLine(0, 3, "abc"); // the same text again changes nothing to see
    EXPECT_EQ(display.Version(), written);
    device::LcdBacklight(false);
    EXPECT_EQ(display.Version(), written + 1);
    device::LcdBacklight(false);
    EXPECT_EQ(display.Version(), written + 1);
    EXPECT_EQ(told, static_cast<int>(display.Version() - start));

    display.SetOnChange({});
    device::ResetLcd(); // power-up state for the next test
    EXPECT_EQ(Shown()[0], kBlank);
}

// With a display on the bus both get the same bytes and show the same.
TEST(VirtualDisplayBesideARealOne, BothShowTheSame) {
    ResetDevice();
    fake_i2c::FakeI2cBus bus;
    auto real = bus.Add<fake_i2c::Hd44780Display>(0x27);
    device::I2cOpen(device::CurrentSettings().i2cBUS);
    device::I2cSelect(0x27);
    device::LcdGreeting();
    device::LcdWriteLine(0, 1, "Grüße ");
    device::LcdWriteLine(3, 2, "25°");
    EXPECT_EQ(real->Controller().ScreenText(), device::VirtualDisplay().ScreenText());
    EXPECT_EQ(real->Screen(), device::VirtualDisplay().Screen());
    EXPECT_EQ(device::VirtualDisplay().ScreenText()[1], Padded("Grüβe aAmberKite", 16));
    ResetDevice();
}

} // namespace
