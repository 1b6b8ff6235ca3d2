#include "app/desktop_identity.h"
#include "device/settings.h"
#include "editor/program_file.h"
#include "editor/program_page.h"
#include "ui/data_directory.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The sample names every key correctly with its default: read over settings that differ in
// every field, it gives back exactly the defaults.
TEST(SampleSettings, EveryKeyOfTheSampleIsKnownAndHoldsItsDefault) {
    device::Settings& s = device::CurrentSettings();
    s = {19200, 7, 2, 1, 2, 3, 4, 5, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, "/dev/i2c-9"};
    device::ReadSettingsFile(SAMPLE_SETTINGS);
    EXPECT_EQ(device::CurrentSettings(), device::Settings{});
    device::ResetSettings();
}

TEST(ExamplesDirectory, IsTheInstalledFolderBesideTheProgramOrNothing) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath("bin"));
    EXPECT_EQ(ui::ExamplesDirectoryBeside(root.filePath("bin")), QString());
    ASSERT_TRUE(root.mkpath("share/trovela/examples"));
    EXPECT_EQ(ui::ExamplesDirectoryBeside(root.filePath("bin")),
              root.filePath("share/trovela/examples"));
}

// The real (non-native) Qt file dialog. The build tree holds the examples beside this test as an
// installed tree does beside bin/. The dialog opens in them, again after a file was chosen
// there, and in the user's own folder once a file was chosen in it.
TEST(OpenDialog, StartsInTheExamplesUntilTheUserChoosesAnotherFolder) {
    const QString examples = ui::ExamplesDirectory();
    ASSERT_FALSE(examples.isEmpty());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    std::string error;
    const std::string own = QDir(elsewhere.path()).filePath("eigenes.tvp").toStdString();
    ASSERT_TRUE(editor::SaveProgramFile(own, editor::ClearedProgram(), error)) << error;

    editor::ProgramPage page;
    std::vector<std::string> opened; // the folder each open dialog showed first
    const auto open = [&](const QString& file) {
        QTimer::singleShot(0, [&opened, file] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (!dialog || !dialog->isVisible()) continue;
                opened.push_back(QDir(dialog->directory()).canonicalPath().toStdString());
                dialog->selectFile(file);
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
            }
        });
        page.MenuLadenClick();
    };

    const QString ampel = QDir(examples).filePath("ampel.tvp");
    open(ampel);
    std::vector<std::string> ampelProgram;
    ASSERT_TRUE(editor::LoadProgramFile(ampel.toStdString(), ampelProgram, error)) << error;
    EXPECT_EQ(page.ProgramText(), ampelProgram);
    open(QString::fromStdString(own));
    open(QString::fromStdString(own));
    const std::string inExamples = QDir(examples).canonicalPath().toStdString();
    const std::string inOwn = QDir(elsewhere.path()).canonicalPath().toStdString();
    EXPECT_EQ(opened, (std::vector<std::string>{inExamples, inExamples, inOwn}));
    EXPECT_EQ(page.ProgramText(), editor::ClearedProgram());
}

TEST(DesktopIdentity, WindowsGetTheIconInEveryInstalledSizeAndTheDesktopEntry) {
    app::SetDesktopIdentity();
    const QIcon icon = QGuiApplication::windowIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size)) << size;
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.trovela.Trovela");
}

} // namespace
