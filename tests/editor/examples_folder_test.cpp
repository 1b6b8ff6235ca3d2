/*
 * Checks which examples folder is picked for a given program directory: the installed one if it is
 * there, else the one of the source tree, else none.
 */
#include "editor/examples_folder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// An installed tree (prefix/bin beside prefix/share/trovela/examples) and a source tree.
TEST(ExamplesFolder, InstalledExamplesComeFirstThenTheSourceTree) {
    TempDir dir;
    const fs::path bin = dir.Path() / "prefix" / "bin";
    const fs::path installed = dir.Path() / "prefix" / "share" / "trovela" / "examples";
    const fs::path source = dir.Path() / "src" / "examples";
    fs::create_directories(bin);
    fs::create_directories(source);
    EXPECT_EQ(editor::ExamplesFolderFor(bin.string(), source.string()), source.string());
    EXPECT_EQ(editor::ExamplesFolderFor("", source.string()), source.string());

    fs::create_directories(installed);
    EXPECT_EQ(editor::ExamplesFolderFor(bin.string(), source.string()), installed.string());
    EXPECT_EQ(editor::ExamplesFolderFor(bin.string() + "/", ""), installed.string());

    // Removes the last folder only, so its parent is still there for the file written next. A
    // plain file under the folder's name must not count as installed examples.
    fs::remove_all(installed);
    TempDir::Write(installed.string(), "a file, no folder");
    fs::remove_all(source);
    EXPECT_EQ(editor::ExamplesFolderFor(bin.string(), source.string()), "");
}

} // namespace
