/*
 * Checks the test for well-formed UTF-8, the conversion from Windows-1252, and both at work when a
 * program file is loaded and saved. The loaded lines are UTF-8 whichever encoding the file had; a
 * flag tells which it was.
 */
#include "editor/program_file.h"
#include "editor/text_encoding.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(TextEncoding, TellsWellFormedUtf8) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    // "\xc0\xaf" would decode to "/", which has a one-byte form. The last literal is split because
    // "\x82A" would be read as a single hex escape.
    const Case cases[] = {
        {"Ausg\xc3\xa4nge \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"", true},
        {"Ausg\xe4nge", false},      // Windows-1252
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xed\xa0\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", false}, // past U+10FFFF
        {"\x80", false},             // a lone continuation byte
        {"\xe2\x82"
         "A",
         false}, // continuation missing
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextEncoding, ReadsTheWholeWindows1252CodePage) {
    EXPECT_EQ(editor::Windows1252ToUtf8("Gr\xfc\xdf"
                                        "e \x80 \x93x\x94 \x9f \x81 A"),
              "Gr\u00fc\u00dfe \u20ac \u201cx\u201d \u0178 \u0081 A");
    // Appended byte by byte, so the zero byte is kept as well. The ASCII half must come out
    // unchanged, and the last byte, 0xFF, as the two bytes of U+00FF.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = editor::Windows1252ToUtf8(all);
    EXPECT_TRUE(editor::IsValidUtf8(utf8));
    EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\u00ff");
}

// An older school file: its "Ausgänge" and "Eingänge" must read as such, or the statement is not
// known and the loop never ends. Saved again, it is UTF-8.
TEST(TextEncoding, AWindows1252ProgramFileLoadsAsUtf8AndSavesAsUtf8) {
    const std::string fixture = std::string(TROVELA_EDITOR_FIXTURES) + "/windows1252.tvp";
    const Lines expected{"PROGRAMM",
                         " Wiederhole",
                         " \tAusg\u00e4nge = Zahl",
                         " \tSchreibe \u201cGr\u00fc\u00dfe\u201d f\u00fcr 5 \u20ac",
                         " Bis Eing\u00e4nge = 255",
                         "ENDE."};
    Lines program;
    std::string error;
    bool windows1252 = false;
    ASSERT_TRUE(editor::LoadProgramFile(fixture, program, error, &windows1252)) << error;
    EXPECT_TRUE(windows1252);
    EXPECT_EQ(program, expected);

    TempDir dir;
    const std::string saved = dir.File("again.tvp");
    ASSERT_TRUE(editor::SaveProgramFile(saved, program, error)) << error;
    // Compares the bytes on disk, so a loader that converts again could not hide a file saved in
    // the old encoding.
    EXPECT_EQ(TempDir::Read(saved), editor::ProgramFileText(expected));
    Lines again;
    ASSERT_TRUE(editor::LoadProgramFile(saved, again, error, &windows1252));
    // The flag is still true from the first load, so this also shows that loading resets it for a
    // UTF-8 file.
    EXPECT_FALSE(windows1252);
    EXPECT_EQ(again, expected);
}

} // namespace
