// Reading trovela.ini: section "Hard", case-blind names, decimal and "$" hexadecimal numbers.
#include "device_reset.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "scratch_directory.h"

#include "device/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Tests share process-wide device settings, so these are reset before and after a test. A test
// normally hands its file text to Read and checks the settings that come back.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ResetDevice(); }
    void TearDown() override { ResetDevice(); }

    // The stream is a temporary, so the file is flushed and closed before it is parsed; binary
    // mode keeps carriage returns and odd bytes as given. The reset keeps values of an earlier
    // call from showing through. The result refers to the live settings, so a later Read also
    // changes what an earlier reference shows.
    const device::Settings& Read(const std::string& text) {
        std::ofstream(dir / "trovela.ini", std::ios::binary) << text;
        device::ResetSettings();
        device::ReadSettingsFile((dir / "trovela.ini").string());
        return device::CurrentSettings();
    }

    // Must stay above dir, which is initialised from its path.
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
    // The byte-sized values, from adc1 to i2cBH1750, all differ from one another, so a key stored
    // in its neighbour's field makes the comparison fail.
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

// A number is cut to one byte: 300 gives 300 - 256 = 44, and -1 gives 255. One sign may stand
// before the "$" but not after it, so -$1 is 255 while $-1F is refused. Refused text, including a
// number as large as 99999999999, leaves the default 60.
TEST_F(SettingsTest, Values) {
    struct Case {
        const char* line;
        int adc1;
    } cases[] = {
        {"adc1=$1F", 31},         {"adc1=$ff", 255}, {"adc1=300", 44},   {"adc1=-1", 255},
        {"adc1= 17 ", 17},        {"adc1=abc", 60},  {"adc1=12abc", 60}, {"adc1=", 60},
        {"adc1=$", 60},           {"adc1=1.5", 60},  {"adc1=$G1", 60},   {"adc1=0x1F", 60},
        {"adc1=99999999999", 60}, {"adc1=+5", 5},    {"adc1=-$1", 255},  {"adc1=--5", 60},
        {"adc1=$-1F", 60},        {"adc1=+-5", 60},  {"adc1=-$-1", 60},  {"adc1=$+1", 60},
        {"adc1=-+5", 60},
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

// Keys before the first header belong to no section, and a section name must match as a whole:
// [Hardware] begins with "Hard", yet its din=3 leaves the default 211.
TEST_F(SettingsTest, OnlySectionHardCounts) {
    const auto& s = Read("baudrate=1200\n[Soft]\nbaudrate=2400\nadc1=1\n[Hard]\nadc2=2\n"
                         "[Hardware]\ndin=3\n");
    EXPECT_EQ(s.baudrate, 9600);
    EXPECT_EQ(s.adc1, 60);
    EXPECT_EQ(s.adc2, 2);
    EXPECT_EQ(s.din, 211);
}

// Covers a repeat within the section and one in a second [Hard] section; neither replaces the 10.
TEST_F(SettingsTest, FirstOccurrenceWins) {
    EXPECT_EQ(Read("[Hard]\nadc1=10\nadc1=20\n[Hard]\nadc1=30\n").adc1, 10);
}

TEST_F(SettingsTest, MalformedFilesKeepTheDefaults) {
    std::string binary;
    // 7919 is odd, so the formula runs through all 256 byte values before it repeats, 16 times in
    // 4096 bytes. NUL bytes and newlines are therefore among them.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919 + 13) % 256);
    // A header without its closing bracket opens no section, so the baudrate below it does not
    // count. Empty names and an empty header must be passed over without harm.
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

// If the mark were taken as part of the first line, [Hard] would not be recognised and the speed
// would stay 9600. The carriage return must not count as part of a value either, or "19200\r"
// would be no number.
TEST_F(SettingsTest, ByteOrderMarkAndCarriageReturns) {
    const auto& s = Read("\xEF\xBB\xBF[Hard]\r\nbaudrate=19200\r\nstopbits=2\r\ni2cdin=32\r\n");
    EXPECT_EQ(s.baudrate, 19200);
    EXPECT_EQ(s.stopbits, 2);
    EXPECT_EQ(s.i2cdin, 32);
}

// Some INI dialects read an indented line as the continuation of the value above. Here that would
// spoil baudrate and lose stopbits, so leading blanks and tabs are skipped instead.
TEST_F(SettingsTest, IndentedKeysAreKeysOfTheirOwn) {
    const auto& s = Read("[Hard]\nbaudrate=19200\n  stopbits=2\n\ti2cdin=32\n \t adc1=$10\n");
    EXPECT_EQ(s.baudrate, 19200);
    EXPECT_EQ(s.stopbits, 2);
    EXPECT_EQ(s.i2cdin, 32);
    EXPECT_EQ(s.adc1, 16);
}

// Only key=value lines set anything; a colon is no separator.
TEST_F(SettingsTest, LinesWithoutAnEqualsSignAreIgnored) {
    // The line with i2cBUS:x does have an equals sign, but its name is then "i2cBUS:x", which is
    // no known key. The closing adc2=7 shows that reading goes on after ignored lines.
    const auto& s = Read("[Hard]\nbaudrate:1200\nadc1 5\ni2cBUS:/dev/i2c-3\ni2cBUS:x=/dev/i2c-4\n"
                         "stopbits\nadc2=7\n");
    EXPECT_EQ(s.baudrate, 9600);
    EXPECT_EQ(s.adc1, 60);
    EXPECT_EQ(s.i2cBUS, "/dev/i2c-1");
    EXPECT_EQ(s.stopbits, 1);
    EXPECT_EQ(s.adc2, 7);
}

// However long a line is, it is read as one line: its end never counts as a line of its own.
TEST_F(SettingsTest, LongLinesStayWhole) {
    // The tail is a valid setting placed deep inside two comments and an unknown key. A reader
    // that took long lines in pieces could see it as a line of its own and set 1200. The 300 zeros
    // before the 7 must not count as overflow, nor the 500 blanks after the 5 as part of the
    // number.
    const std::string tail = "baudrate=1200";
    const auto& s =
        Read("[Hard]\n;" + std::string(250, 'c') + tail + "\n#" + std::string(1000, 'c') + tail +
             "\n" + std::string(300, 'x') + tail + "\nadc1=" + std::string(300, '0') + "7\n" +
             "din=5" + std::string(500, ' ') + "\n");
    EXPECT_EQ(s.baudrate, 9600);
    EXPECT_EQ(s.adc1, 7);
    EXPECT_EQ(s.din, 5);
}

// The key with its equals sign adds 7 bytes and the line end 2, so a path of 191 makes a line of
// exactly 200 bytes and one of 391 a line of 400. The neighbouring lengths move the carriage
// return and newline across those marks, and adc1 shows that the next line is still found.
TEST_F(SettingsTest, LongBusPathsSurvive) {
    for (const std::size_t length :
         {180, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201,  390,  391,
          392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 799, 800, 4096, 60000}) {
        const std::string path = "/dev/" + std::string(length - 5, 'p');
        EXPECT_EQ(Read("[Hard]\ni2cBUS=" + path + "\r\nadc1=9\n").i2cBUS, path) << length;
        EXPECT_EQ(device::CurrentSettings().adc1, 9) << length;
    }
}

// A line beyond any sensible length is skipped as a whole rather than cut.
TEST_F(SettingsTest, AnExcessiveLineIsSkippedWhole) {
    // The limit lies above the 60000-character path accepted in the test before. The bus keeps its
    // default instead of a shortened path, which would name another device.
    const auto& s = Read("[Hard]\ni2cBUS=/dev/" + std::string(100000, 'p') + "\nadc1=9\n");
    EXPECT_EQ(s.i2cBUS, "/dev/i2c-1");
    EXPECT_EQ(s.adc1, 9);
}

// A line with a NUL byte is binary, not a setting.
TEST_F(SettingsTest, LinesWithNulBytesAreIgnored) {
    // The blank after \0 ends the octal escape; \07 would be a single different character. The
    // length is passed explicitly because a string built from the pointer alone would end at the
    // NUL, and sizeof counts the closing NUL, hence the minus one.
    const char text[] = "[Hard]\nadc1=5\0 7\nadc2=7\n";
    const auto& s = Read(std::string(text, sizeof text - 1));
    EXPECT_EQ(s.adc1, 60);
    EXPECT_EQ(s.adc2, 7);
}

// On Linux a folder can be opened for reading and fails at the first read, so a successful open
// does not yet mean there is a file to parse.
TEST_F(SettingsTest, UnreadableFilesKeepTheDefaults) {
    fs::create_directory(dir / "folder.ini");
    device::ReadSettingsFile((dir / "folder.ini").string());
    ExpectDefaults(device::CurrentSettings());
}

// What a settings file could be named after: an endless source, a huge file, a FIFO nobody
// writes into. None may hold up the start; a setting in the first megabyte still counts.
TEST_F(SettingsTest, EndlessAndHugeSourcesAreReadOnlyAsFarAsASettingsFileGoes) {
    // This source has neither an end nor a newline, so a reader waiting for either would never
    // return.
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    device::ReadSettingsFile((dir / "zero.ini").string());
    ExpectDefaults(device::CurrentSettings());

    // A sparse gigabyte of NUL bytes after one setting.
    { std::ofstream(dir / "huge.ini", std::ios::binary) << "[Hard]\nadc1=5\n"; }
    // Growing the file this way fills it with NUL bytes without writing them out.
    fs::resize_file(dir / "huge.ini", std::uintmax_t{1} << 30);
    device::ReadSettingsFile((dir / "huge.ini").string());
    EXPECT_EQ(device::CurrentSettings().adc1, 5);

    // A plain blocking open of a FIFO for reading waits until a writer comes, and none does here.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    // Needed because adc1 still holds the 5 from the huge file.
    device::ResetSettings();
    device::ReadSettingsFile((dir / "fifo.ini").string());
    ExpectDefaults(device::CurrentSettings());
}

// The loop stops at 14 + 10381 * 101 = 1048495 bytes, 81 short of the megabyte (1048576), so a
// following adc1=5 still fits. One more comment line of 101 bytes puts it 20 bytes past the limit,
// where it is not read, while adc2 from the top still counts.
TEST_F(SettingsTest, ReadingStopsAfterTheFirstMegabyte) {
    const std::string comments(100, ';');
    std::string text = "[Hard]\nadc2=7\n";
    while (text.size() < (1u << 20) - 100)
        text += comments + "\n";
    EXPECT_EQ(Read(text + "adc1=5\n").adc1, 5);
    const auto& s = Read(text + comments + "\nadc1=5\n");
    EXPECT_EQ(s.adc1, 60);
    EXPECT_EQ(s.adc2, 7);
}

// Bus and display address differ from what a default start would need: the single open attempt
// shows that the default /dev/i2c-1 was not tried first. The working directory belongs to the
// whole process, so it is put back before the checks.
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

// Where the file is looked for: the working directory, then the user's configuration
// ($XDG_CONFIG_HOME, by default ~/.config), then the machine's. The first file found is read,
// and only that one: a later file adds nothing to it.
class SettingsSearchTest : public SettingsTest {
protected:
    // The test runs inside work because the first candidate is a relative name. Setting the
    // environment variables is left to the tests.
    void SetUp() override {
        SettingsTest::SetUp();
        for (const fs::path& folder : {work, home / ".config/trovela", config / "trovela"})
            fs::create_directories(folder);
        fs::current_path(work);
    }
    // Leaves the scratch folder and puts both variables back, since directory and environment
    // outlive the test and would steer later ones.
    void TearDown() override {
        fs::current_path(previous);
        Restore("HOME", savedHome);
        Restore("XDG_CONFIG_HOME", savedConfig);
        SettingsTest::TearDown();
    }

    // Copies the text, as a later setenv may invalidate the pointer from getenv. Unset and empty
    // stay distinct, so Restore can remove a variable that was not there before.
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // These members are filled while the fixture is constructed, before SetUp changes the
    // directory or a test the environment.
    const fs::path previous = fs::current_path();
    const std::optional<std::string> savedHome = Saved("HOME");
    const std::optional<std::string> savedConfig = Saved("XDG_CONFIG_HOME");
    const fs::path work = dir / "work", home = dir / "home", config = dir / "config";
};

// The expected adc1 names the file that was read: 1 work, 2 home, 3 config, and 60 none of them.
// The last row thus relies on the machine's own file not setting adc1.
TEST_F(SettingsSearchTest, TheFirstFileFoundIsReadAndOnlyThatOne) {
    struct Case {
        const char* name;
        const char* xdgConfigHome; // nullptr: unset
        bool inWork, inHome, inConfig;
        bool workIsAFolder;
        int adc1;
    } cases[] = {
        {"working directory first", "config", true, true, true, false, 1},
        {"then XDG_CONFIG_HOME", "config", false, true, true, false, 3},
        {"XDG_CONFIG_HOME unset: ~/.config", nullptr, false, true, true, false, 2},
        {"XDG_CONFIG_HOME relative: ~/.config", "relative", false, true, true, false, 2},
        {"a folder of that name is no file", "config", false, true, true, true, 3},
        {"XDG_CONFIG_HOME replaces ~/.config", "config", false, true, false, false, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row may have left a folder under this name, hence remove_all.
        fs::remove_all(work / "trovela.ini");
        fs::remove(home / ".config/trovela/trovela.ini");
        fs::remove(config / "trovela/trovela.ini");
        // Each file sets adc1 to its own number; only the last one sets adc2 as well.
        if (c.inWork) std::ofstream(work / "trovela.ini") << "[Hard]\nadc1=1\n";
        if (c.workIsAFolder) fs::create_directory(work / "trovela.ini");
        if (c.inHome) std::ofstream(home / ".config/trovela/trovela.ini") << "[Hard]\nadc1=2\n";
        if (c.inConfig) std::ofstream(config / "trovela/trovela.ini") << "[Hard]\nadc1=3\nadc2=9\n";
        setenv("HOME", home.c_str(), 1);
        // The word "config" stands for the absolute scratch path; other text is passed on as it
        // is, which gives the relative case.
        if (!c.xdgConfigHome)
            unsetenv("XDG_CONFIG_HOME");
        else if (std::string(c.xdgConfigHome) == "config")
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        else
            setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);

        device::ResetSettings();
        device::ReadSettings();
        EXPECT_EQ(device::CurrentSettings().adc1, c.adc1);
        // In the first row the config file with adc2=9 exists too, yet 58 is expected: settings
        // are not merged across files.
        EXPECT_EQ(device::CurrentSettings().adc2, c.adc1 == 3 ? 9 : 58);
    }
}

// The machine's file comes last, after the working directory and the user's.
TEST_F(SettingsSearchTest, CandidatesEndWithTheMachinesFile) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(device::SettingsFileCandidates(),
              (std::vector<std::string>{"trovela.ini", (config / "trovela/trovela.ini").string(),
                                        "/etc/trovela/trovela.ini"}));
    const std::string found = (dir / "found.ini").string();
    const std::string later = (dir / "later.ini").string();
    std::ofstream(found) << "[Hard]\n";
    std::ofstream(later) << "[Hard]\n";
    // The missing path and the folder are passed over, and of the two real files the earlier one
    // wins.
    EXPECT_EQ(
        device::FirstSettingsFile({(dir / "missing.ini").string(), work.string(), found, later}),
        found);
    EXPECT_EQ(device::FirstSettingsFile({(dir / "missing.ini").string(), work.string()}), "");
}

} // namespace
