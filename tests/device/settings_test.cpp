// Reading trovela.ini: section "Hard", case-blind names, decimal and "$" hexadecimal numbers.
#include "device_reset.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "scratch_directory.h"

#include "device/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ResetDevice(); }
    void TearDown() override { ResetDevice(); }

    const device::Settings& Read(const std::string& text) {
        std::ofstream(dir / "trovela.ini", std::ios::binary) << text;
        device::ResetSettings();
        device::ReadSettingsFile((dir / "trovela.ini").string());
        return device::CurrentSettings();
    }

    ScratchDirectory scratch{"ini"};
    const fs::path dir = scratch.Path();
};

void ExpectDefaults(const device::Settings& s) {
    EXPECT_TRUE(s == device::Settings{});
}

TEST_F(SettingsTest, WithoutAFileEverythingIsDefault) {
    device::ReadSettingsFile((dir / "absent.ini").string());
    ExpectDefaults(device::CurrentSettings());
}

TEST_F(SettingsTest, EveryKeyIsRead) {
    const auto& s = Read("[Hard]\nbaudrate=19200\ndatabits=7\nstopbits=2\nadc1=48\nadc2=49\n"
                         "din=1\ndout=2\naout=3\ni2cADS1115=4\ni2cadc=5\ni2cdac=6\ni2cdout=7\n"
                         "i2cdin=32\ni2clcd=63\ni2cBH1750=92\ni2cBUS=/dev/i2c-0\n");
    const device::Settings expected{.baudrate = 19200,
                                    .databits = 7,
                                    .stopbits = 2,
                                    .adc1 = 48,
                                    .adc2 = 49,
                                    .din = 1,
                                    .dout = 2,
                                    .aout = 3,
                                    .i2cADS1115 = 4,
                                    .i2cadc = 5,
                                    .i2cdac = 6,
                                    .i2cdout = 7,
                                    .i2cdin = 32,
                                    .i2clcd = 63,
                                    .i2cBH1750 = 92,
                                    .i2cBUS = "/dev/i2c-0"};
    EXPECT_TRUE(s == expected);
}

TEST_F(SettingsTest, Values) {
    struct Case {
        const char* line;
        int adc1;
    } cases[] = {
        {"adc1=$1F", 31},         {"adc1=$ff", 255}, {"adc1=300", 44},   {"adc1=-1", 255},
        {"adc1= 17 ", 17},        {"adc1=abc", 60},  {"adc1=12abc", 60}, {"adc1=", 60},
        {"adc1=$", 60},           {"adc1=1.5", 60},  {"adc1=$G1", 60},   {"adc1=0x1F", 60},
        {"adc1=99999999999", 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(std::string("[Hard]\n") + c.line + "\n").adc1, c.adc1) << c.line;
}

TEST_F(SettingsTest, NamesIgnoreCase) {
    const auto& s = Read("[hARD]\nBaudRate=19200\nI2CDIN=$20\nI2Cbus=/dev/i2c-5\n");
    EXPECT_EQ(s.baudrate, 19200);
    EXPECT_EQ(s.i2cdin, 0x20);
    EXPECT_EQ(s.i2cBUS, "/dev/i2c-5");
}

TEST_F(SettingsTest, OnlySectionHardCounts) {
    const auto& s = Read("baudrate=1200\n[Soft]\nbaudrate=2400\nadc1=1\n[Hard]\nadc2=2\n"
                         "[Hardware]\ndin=3\n");
    EXPECT_EQ(s.baudrate, 9600);
    EXPECT_EQ(s.adc1, 60);
    EXPECT_EQ(s.adc2, 2);
    EXPECT_EQ(s.din, 211);
}

TEST_F(SettingsTest, FirstOccurrenceWins) {
    EXPECT_EQ(Read("[Hard]\nadc1=10\nadc1=20\n[Hard]\nadc1=30\n").adc1, 10);
}

TEST_F(SettingsTest, MalformedFilesKeepTheDefaults) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919 + 13) % 256);
    const char* const texts[] = {
        "[Hard\nbaudrate=1200\n",
        "\xEF\xBB\xBF[Other]\nadc1=1\n",
        "[Hard]\n=5\n==\n[]\n",
    };
    for (const char* text : texts)
        ExpectDefaults(Read(text));
    ExpectDefaults(Read(binary));
    ExpectDefaults(Read(std::string(100000, 'x')));
}

TEST_F(SettingsTest, ByteOrderMarkAndCarriageReturns) {
    const auto& s = Read("\xEF\xBB\xBF[Hard]\r\nbaudrate=19200\r\nstopbits=2\r\ni2cdin=32\r\n");
    EXPECT_EQ(s.baudrate, 19200);
    EXPECT_EQ(s.stopbits, 2);
    EXPECT_EQ(s.i2cdin, 32);
}

TEST_F(SettingsTest, LoadSettingsReadsTheWorkingDirectoryOpensTheBusAndGreets) {
    std::ofstream(dir / "trovela.ini") << "[Hard]\ni2cBUS=/dev/i2c-0\ni2clcd=$3F\n";
    fake_i2c::FakeI2cBus bus("/dev/i2c-0");
    auto display = bus.Add<fake_i2c::Hd44780Display>(0x3F);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    device::LoadSettings();
    fs::current_path(previous);

    EXPECT_EQ(bus.OpenAttempts(), (std::vector<std::string>{"/dev/i2c-0"}));
    EXPECT_EQ(bus.SelectedAddress(), 0x3F);
    EXPECT_EQ(display->Screen()[0].substr(0, 14), "Willkommen bei");
    EXPECT_EQ(display->Screen()[1].substr(0, 16), "TrovelaAmberKite");
}

} // namespace
