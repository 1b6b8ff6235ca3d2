#include "app/desktop_identity.h"
#include "device/settings.h"
#include "ui/data_directory.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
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
