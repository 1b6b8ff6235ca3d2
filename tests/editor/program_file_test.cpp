/*
 * Checks the program file format and its reading and writing on disk. The first tests work on
 * strings: a program becomes a fixed header plus its lines, and parsing finds the program again in
 * bytes with different line ends, or refuses them. The fixtures then save and load real files in a
 * temporary directory, covering modes, links, pipes and missing rights. One rule runs through the
 * failures: a refused load leaves the caller's program as it was, and a refused save leaves the
 * old file.
 */
#include "editor/program_file.h"
#include "temp_dir.h"
#include "without_root.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

const std::string kHeaderText = "[DoIt]\nDatei=\nDatum=\nKlasse=\nInfo=\nDelay=0\n"
                                "Version=1.10\nAutor=Holmvik\nLine=10\n";

const Lines kNested = {"PROGRAMM",
                       " Wiederhole",
                       " \tAusgang 0 = T",
                       " \tWarte 2.5 Sekunden",
                       " Bis Tastendruck",
                       " Schreibe Hallo Welt, Analog A = A-Eingang",
                       "ENDE."};

// The header gives nine lines and the program three, twelve together.
TEST(ProgramFile, StartupProgramIsStoredAsTwelveLines) {
    const Lines program = {"PROGRAMM", " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."};
    EXPECT_EQ(editor::ProgramFileText(program),
              kHeaderText + "PROGRAMM\n Schreibe Hallo Welt, Analog A = A-Eingang\nENDE.\n");
}

struct ParseCase {
    const char* name;
    std::string bytes;
    bool accepted;
    Lines program;
};

// Bytes are taken when they begin with "[Do", in this spelling and at the first byte, and hold a
// line that is exactly PROGRAMM: "[Dokument]" passes, "[doIt]" does not. Lines in front of that
// one are dropped, so "PROGRAMM x" and "programm" are skipped. What follows is kept even past
// ENDE.; "Notiz" and two line ends give "Notiz" and one empty line, since the last line end opens
// no new line.
TEST(ProgramFile, ParsingTakesTheProgramFromItsHeaderOn) {
    const Lines ex = {"PROGRAMM", " Zahl = 5", "ENDE."};
    // The binary case passes its length, 1 + 3 + 4 + 8 + 1 = 17, because a plain C string would
    // end at the first zero byte.
    const ParseCase cases[] = {
        {"LF", kHeaderText + "PROGRAMM\n Zahl = 5\nENDE.\n", true, ex},
        {"CR LF", "[DoIt]\r\nDatei=\r\nPROGRAMM\r\n Zahl = 5\r\nENDE.\r\n", true, ex},
        {"CR", "[DoIt]\rDatei=\rPROGRAMM\r Zahl = 5\rENDE.\r", true, ex},
        {"no final line end", "[DoIt]\nPROGRAMM\n Zahl = 5\nENDE.", true, ex},
        {"mixed line ends", "[DoIt]\r\nPROGRAMM\r Zahl = 5\nENDE.", true, ex},
        {"other header, junk before PROGRAMM",
         "[Dokument]\nPROGRAMM x\nprogramm\n\nPROGRAMM\n Zahl = 5\nENDE.\n", true, ex},
        {"lines after ENDE. and empty lines kept", "[DoIt]\nPROGRAMM\n\n\tZahl\nENDE.\nNotiz\n\n",
         true, Lines{"PROGRAMM", "", "\tZahl", "ENDE.", "Notiz", ""}},
        {"no ENDE.", "[DoIt]\nPROGRAMM\n Zahl = 5", true, Lines{"PROGRAMM", " Zahl = 5"}},
        {"header alone in the line is enough", "[Do\nPROGRAMM", true, Lines{"PROGRAMM"}},
        {"byte-order mark", "\xEF\xBB\xBF[DoIt]\nPROGRAMM\nENDE.\n", false, {}},
        {"header case", "[doIt]\nPROGRAMM\nENDE.\n", false, {}},
        {"header not at first character", " [DoIt]\nPROGRAMM\nENDE.\n", false, {}},
        {"other text file", "Hallo\nPROGRAMM\nENDE.\n", false, {}},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x00\x00PROGRAMM\n",
                     17),
         false,
         {}},
        {"empty file", "", false, {}},
        {"header without PROGRAMM line", "[DoIt]\nDatei=\n Zahl = 5\nENDE.\n", false, {}},
    };
    for (const auto& c : cases) {
        // A marker that shows whether a refused file touched the output.
        Lines program = {"unchanged"};
        EXPECT_EQ(editor::ParseProgramFile(c.bytes, program), c.accepted) << c.name;
        EXPECT_EQ(program, c.accepted ? c.program : Lines{"unchanged"}) << c.name;
    }
}

class ProgramFileOnDisk : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(ProgramFileOnDisk, SaveThenLoadGivesTheSameProgramAndTheSameBytes) {
    const std::string first = dir.File("a.tvp");
    const std::string second = dir.File("b.tvp");
    std::string error = "stale";
    ASSERT_TRUE(editor::SaveProgramFile(first, kNested, error));
    EXPECT_EQ(error, "");
    Lines loaded;
    ASSERT_TRUE(editor::LoadProgramFile(first, loaded, error));
    EXPECT_EQ(loaded, kNested);
    ASSERT_TRUE(editor::SaveProgramFile(second, loaded, error));
    EXPECT_EQ(TempDir::Read(first), TempDir::Read(second));
    EXPECT_EQ(TempDir::Read(first), editor::ProgramFileText(kNested));
}

TEST_F(ProgramFileOnDisk, SaveReplacesAnExistingFileKeepingItsModeAndLeavesNoTemporary) {
    const std::string path = dir.File("p.tvp");
    // Longer than the saved program, so leftover x bytes would show if the old content were
    // overwritten but not cut off.
    TempDir::Write(path, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(editor::SaveProgramFile(path, kNested, error)) << error;
    EXPECT_EQ(TempDir::Read(path), editor::ProgramFileText(kNested));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A temporary file left behind would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProgramFileOnDisk, SaveThroughALinkWritesTheLinkedFile) {
    const std::string real = dir.File("real.tvp");
    const std::string link = dir.File("link.tvp");
    TempDir::Write(real, "alt");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_TRUE(editor::SaveProgramFile(link, kNested, error)) << error;
    // Renaming a new file onto the link's name would replace the link itself, so the link must
    // still be one and the new content must be in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDir::Read(real), editor::ProgramFileText(kNested));
}

// A pipe would block the window in open() until someone writes to it, and a device would be
// read without end: neither is opened for reading.
TEST_F(ProgramFileOnDisk, LoadReportsUnreadableAndIrregularFilesAndKeepsTheProgram) {
    const std::string fifo = dir.File("rohr.tvp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notRegular = ": " + std::string(editor::kNotARegularFile);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir.File("fehlt.tvp"), ": nicht vorhanden"},
        {dir.Path().string(), ": ist ein Ordner"},
        {fifo, notRegular},
        {"/dev/zero", notRegular},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a load that cleared the program before failing would show.
        Lines program = kNested;
        std::string error;
        EXPECT_FALSE(editor::LoadProgramFile(c.path, program, error));
        EXPECT_EQ(error, c.path + c.message);
        EXPECT_EQ(program, kNested);
    }
}

// False with an empty error means that the file could be read but holds no program; the failures
// above return false with a message.
TEST_F(ProgramFileOnDisk, ForeignFilesAreIgnoredWithoutAnError) {
    const std::string path = dir.File("fremd.hex");
    TempDir::Write(path, ":100000000C945C000C946E000C946E000C946E00CA\n" + std::string(70000, 'F'));
    Lines program = kNested;
    std::string error = "stale";
    EXPECT_FALSE(editor::LoadProgramFile(path, program, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(program, kNested);
}

class ProgramFileWithoutRights : public ProgramFileOnDisk {
protected:
    // Creates the old program file and takes the given rights away.
    std::string OldFile(mode_t fileMode, mode_t dirMode) {
        const std::string path = dir.File("alt.tvp");
        TempDir::Write(path, "alter Inhalt\n");
        EXPECT_EQ(::chmod(path.c_str(), fileMode), 0);
        // Done last, because a directory without write permission takes no new file.
        EXPECT_EQ(::chmod(dir.Path().c_str(), dirMode), 0);
        return path;
    }
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()));
    }
};

TEST_F(ProgramFileWithoutRights, AWritableFileInAReadOnlyDirectoryIsSavedInPlace) {
    // Everyone may write the file, but the directory takes no new entry, so no temporary file can
    // be made beside it and the save has to write into the file itself.
    const std::string path = OldFile(0666, 0555);
    // Root is not held back by mode bits, so this stands before the save; it comes after OldFile,
    // which still needs the rights to set up.
    const WithoutRoot user;
    std::string error;
    EXPECT_TRUE(editor::SaveProgramFile(path, kNested, error)) << error;
    EXPECT_EQ(TempDir::Read(path), editor::ProgramFileText(kNested));
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ProgramFileWithoutRights, SaveOverAReadOnlyFileKeepsItAndReports) {
    // Renaming needs rights on the directory, not on the file replaced, so at 0777 a new file
    // could take the place of this read-only one; the save has to refuse all the same.
    const std::string path = OldFile(0444, 0777);
    const WithoutRoot user;
    std::string error;
    EXPECT_FALSE(editor::SaveProgramFile(path, kNested, error));
    EXPECT_EQ(error, path + ": keine Berechtigung");
    EXPECT_EQ(TempDir::Read(path), "alter Inhalt\n");
    EXPECT_EQ(Entries(), 1u);
}

// The extension is looked for in the last part of the path: the dot in "/a.b" does not count, and
// an existing ".txt" is kept.
TEST(ProgramFile, NamesWithoutExtensionGetTvp) {
    EXPECT_EQ(editor::WithDefaultExtension("/home/anna/ampel", ".tvp"), "/home/anna/ampel.tvp");
    EXPECT_EQ(editor::WithDefaultExtension("ohnename", ".tvp"), "ohnename.tvp");
    EXPECT_EQ(editor::WithDefaultExtension("/a.b/ampel", ".tvp"), "/a.b/ampel.tvp");
    EXPECT_EQ(editor::WithDefaultExtension("/home/anna/ampel.txt", ".tvp"), "/home/anna/ampel.txt");
}

TEST(ProgramFile, Titles) {
    EXPECT_EQ(editor::TitleForFile("/home/anna/ampel.tvp"), "Trovela - /home/anna/ampel.tvp");
    EXPECT_EQ(editor::kTitleNoName, "Trovela - OhneName");
}

} // namespace
