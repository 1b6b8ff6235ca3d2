// The start page's one-time set-up of an Arduino Uno, on an emulated board.
#include "window_fixture.h"

#include "app/start_page.h"
#include "emulated_uno.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Runs the firmware upload from the start page's button against an emulated Uno whose port is
// picked in the I/O page's list. The dialog's answer decides the path: refused, nothing may
// change; accepted, the upload runs and the window ends up connected on the I/O page. The port has
// to be selected before the click.
class UploadTest : public WindowTest {
protected:
    // Appends the port and selects that last row, so ports already listed do not matter.
    void SelectPort(const std::string& name) {
        io->Connection->ListBoxCOM->addItem(QString::fromStdString(name));
        io->Connection->ListBoxCOM->setCurrentRow(io->Connection->ListBoxCOM->count() - 1);
    }
    QString Status() const { return form->StatusBar1->currentMessage(); }
};

TEST_F(UploadTest, CancelLeavesEverythingAsItWas) {
    simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    SelectPort(board.PortName());
    // Taken after the port is selected, so a message caused by the selection does not count as a
    // change.
    const QString before = Status();
    form->show();
    QTest::mouseClick(form->TabSheet1->Button3, Qt::LeftButton);
    ASSERT_EQ(dialogs.confirmed.size(), 1u);
    EXPECT_TRUE(dialogs.confirmed[0].contains(" " + QString::fromStdString(board.PortName()) +
                                              " muss ein\nArduino UNO R3"));
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(form->TabSheet1->dmemo.isEmpty());
    // No auto-reset means the refused upload did not restart the board.
    EXPECT_EQ(board.AutoResets(), 0);
}

TEST_F(UploadTest, UploadsTheFirmwareAndConnectsToTheBoard) {
    simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    SelectPort(board.PortName());
    // Has to be set before the click, because the question is asked while the click is being
    // handled.
    dialogs.confirmAnswer = true;
    form->show();
    QTest::mouseClick(form->TabSheet1->Button3, Qt::LeftButton);

    const QStringList& log = form->TabSheet1->dmemo;
    // Guards first() and last(), which must not be called on an empty list.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), "Schnittstelle geöffnet.");
    EXPECT_EQ(log.last(), "Übertragung beendet. Arduino als Interface bereit.");
    EXPECT_EQ(form->PageControl1->currentWidget(), io);
    EXPECT_TRUE(device::IsConnected());
    EXPECT_EQ(Status(), " Hardware an " + QString::fromStdString(board.PortName()) +
                            " verhält sich wie ein Arduino mit Quintrel-Script");
    EXPECT_TRUE(io->Connection->CheckBoxNeedle->isChecked());
}

} // namespace
