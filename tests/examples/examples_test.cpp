#include "child_process/child_process.h"
#include "editor/picker_catalogue.h"
#include "editor/program_file.h"
#include "editor/statement_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Programs that loop until Ctrl is pressed run headless until the step limit; the others end.
struct Example {
    std::string name;
    long long maxSteps; // 0: runs to its end
};

const std::vector<Example> kExamples = {
    {"ampel", 0},        {"aufzeichnung", 0}, {"display", 0},     {"lauflicht", 150},
    {"tastendruck", 60}, {"zaehlen", 0},      {"zeitmessung", 0}, {"zweipunktregelung", 150},
};

fs::path ExampleFile(const std::string& name) {
    return fs::path(EXAMPLES_DIR) / (name + ".tvp");
}

std::vector<std::string> LoadExample(const std::string& name) {
    std::vector<std::string> program;
    EXPECT_TRUE(editor::ParseProgramFile(ReadFile(ExampleFile(name)), program)) << name;
    return program;
}

TEST(Examples, EveryExampleFileIsCovered) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(EXAMPLES_DIR))
        if (entry.path().extension() == ".tvp") files.insert(entry.path().stem().string());
    std::set<std::string> listed;
    for (const Example& example : kExamples)
        listed.insert(example.name);
    EXPECT_EQ(files, listed);
    EXPECT_GE(files.size(), 8u);
}

// Byte for byte what "Speichern..." writes for the program the file holds: the header, LF line
// ends, no byte-order mark, "ENDE." last.
TEST(Examples, EachFileIsWhatTheEditorSaves) {
    for (const Example& example : kExamples) {
        const std::vector<std::string> program = LoadExample(example.name);
        ASSERT_FALSE(program.empty()) << example.name;
        EXPECT_EQ(program.back(), "ENDE.") << example.name;
        EXPECT_EQ(ReadFile(ExampleFile(example.name)), editor::ProgramFileText(program))
            << example.name;
    }
}

std::string RegexEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// True when some page of `pages` builds exactly `text` from picker texts it accepts: a fixed
// picker only takes one of its items, a checked picker only a valid value.
bool Buildable(const std::vector<editor::PageSpec>& pages, const std::string& text) {
    for (const editor::PageSpec& page : pages) {
        if (page.pieces.empty()) continue;
        std::string pattern = "^";
        for (const editor::Piece& piece : page.pieces)
            pattern += piece.tag == 0 ? RegexEscaped(piece.text) : std::string("(.*?)");
        std::smatch match;
        if (!std::regex_match(text, match, std::regex(pattern + "$"))) continue;
        std::string words[3];
        int group = 1;
        bool accepted = true;
        for (const editor::Piece& piece : page.pieces) {
            if (piece.tag == 0) continue;
            words[piece.tag] = match[group++].str();
            const editor::PickerSpec* picker = editor::PickerWithTag(page, piece.tag);
            if (picker && picker->kind == editor::PickerKind::Fixed)
                accepted = accepted && std::find(picker->items.begin(), picker->items.end(),
                                                 words[piece.tag]) != picker->items.end();
        }
        if (accepted && editor::BuildLine(page, words[1], words[2]) == text) return true;
    }
    return false;
}

// Every line is one blank, its depth in TABs and a statement the builder makes; blocks come as
// the editor inserts them: "Wiederhole"/"Bis", "Wenn"/"Sonst"/"EndeWenn", the body one deeper.
TEST(Examples, EachLineIsOneTheEditorBuilds) {
    struct Open {
        bool loop;
        bool sawSonst;
    };
    for (const Example& example : kExamples) {
        const std::vector<std::string> program = LoadExample(example.name);
        std::vector<Open> open;
        for (std::size_t i = 1; i + 1 < program.size(); ++i) {
            const std::string& line = program[i];
            SCOPED_TRACE(example.name + ": " + line);
            ASSERT_TRUE(line.size() > 1 && line[0] == ' ');
            const std::size_t depth = line.find_first_not_of('\t', 1) - 1;
            const std::string text = line.substr(depth + 1);
            const bool closes = text == "Sonst" || text == "EndeWenn" || text.starts_with("Bis ");
            ASSERT_EQ(depth + (closes ? 1 : 0), open.size());
            if (text == "Wiederhole") {
                open.push_back({true, false});
            } else if (text.starts_with("Wenn ") && text.ends_with(" Dann")) {
                EXPECT_TRUE(
                    Buildable(editor::IfConditionPages(), text.substr(5, text.size() - 10)));
                open.push_back({false, false});
            } else if (text.starts_with("Bis ")) {
                EXPECT_TRUE(open.back().loop);
                EXPECT_TRUE(Buildable(editor::LoopConditionPages(), text.substr(4)));
                open.pop_back();
            } else if (text == "Sonst") {
                EXPECT_TRUE(!open.back().loop && !open.back().sawSonst);
                open.back().sawSonst = true;
            } else if (text == "EndeWenn") {
                EXPECT_TRUE(!open.back().loop && open.back().sawSonst);
                open.pop_back();
            } else {
                EXPECT_TRUE(Buildable(editor::StatementPages(), text));
            }
        }
        EXPECT_TRUE(open.empty()) << example.name;
    }
}

// The runs happen in an empty directory whose trovela.ini names no I2C bus, so they meet the
// simulation whatever this machine has attached.
TEST(Examples, EachRunPrintsItsGoldenOutput) {
    std::string pattern = (fs::temp_directory_path() / "trovela-examples-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "trovela.ini") << "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n";
    for (const Example& example : kExamples) {
        std::vector<std::string> args = {"--run", ExampleFile(example.name).string(),
                                         "--virtual-clock"};
        if (example.maxSteps > 0) {
            args.push_back("--max-steps");
            args.push_back(std::to_string(example.maxSteps));
        }
        const test::ProcessResult result = test::RunProcess(TROVELA_BINARY, args, dir.string());
        EXPECT_EQ(result.exitCode, example.maxSteps > 0 ? 3 : 0) << example.name << result.err;
        EXPECT_EQ(result.out, ReadFile(fs::path(GOLDEN_DIR) / (example.name + ".out")))
            << example.name;
    }
    fs::remove_all(dir);
}

} // namespace
