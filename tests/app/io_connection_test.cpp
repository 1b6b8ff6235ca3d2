// Connecting and disconnecting against a pseudo-terminal interface, the port list and the
// I2C presence labels.
#include "window_fixture.h"

#include "app/shape_widget.h"
#include "app/system_colors.h"
#include "app/toggle_box.h"
#include "controls/anal.h"
#include "editor/program_page.h"
#include "pty_peer/pty_peer.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The command bytes the peer receives. kDin, kAdc1 and kAdc2 are requests answered with a value;
// kDout and kAout are followed by one value byte, as in {kAout, 7, kDout, 2}.
constexpr std::uint8_t kDin = 211, kDout = 81, kAout = 64, kAdc1 = 60, kAdc2 = 58;

// Puts the window in front of a pseudo-terminal peer that plays the interface. Tests script the
// peer's answers, connect through the real controls and call the timer handlers by hand, so each
// poll happens at a known point.
class ConnectionTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_FALSE(peer.PortName().empty());
        peer.TakesValue(kDout);
        peer.TakesValue(kAout);
        port = QString::fromStdString(peer.PortName());
        form->show();
    }

    // Adds the peer's port to the list directly, without the device scan, and makes it the current
    // row, which enables the connect button.
    void SelectPeerPort() {
        io->Connection->ListBoxCOM->addItem(port);
        io->Connection->ListBoxCOM->setCurrentRow(io->Connection->ListBoxCOM->count() - 1);
    }

    // The values come back in later checks: 0x0F shows as 15 on the input label, 100 and 50 on the
    // two meters.
    void AnswerAsArduino() {
        peer.Answer(kDin, {0x0F});
        peer.Answer(13, {3});
        peer.Answer(kAdc1, {100});
        peer.Answer(kAdc2, {50});
    }

    void ConnectArduino() {
        AnswerAsArduino();
        SelectPeerPort();
        QTest::mouseClick(io->Connection->Button1, Qt::LeftButton);
        ASSERT_TRUE(device::IsConnected());
        // din twice, 13, then the slider and the outputs taken over.
        ASSERT_TRUE(peer.WaitReceived(7, 30000));
    }

    QString Status() const { return form->StatusBar1->currentMessage(); }

    pty_peer::PtyPeer peer;
    QString port;
};

TEST_F(ConnectionTest, ConnectButtonIsEnabledOnlyWithAPortSelected) {
    EXPECT_FALSE(io->Connection->Button1->isEnabled());
    SelectPeerPort();
    EXPECT_TRUE(io->Connection->Button1->isEnabled());
    // clearSelection leaves the current row in place, so this holds only if the button follows the
    // selection and not the row.
    io->Connection->ListBoxCOM->clearSelection();
    EXPECT_FALSE(io->Connection->Button1->isEnabled());
}

TEST_F(ConnectionTest, ConnectTakesOverTheScreenOutputsAndTheSlider) {
    // Both are set while still disconnected. Toggle 1 is bit 1, so the outputs are expected as 2,
    // and the slider as 7.
    QTest::mouseClick(io->Digital->toggles[1], Qt::LeftButton);
    io->PanelAOUT->TrackBarDAC->setValue(7);
    ConnectArduino();
    EXPECT_EQ(Status(),
              " Hardware an " + port + " verhält sich wie ein Arduino mit Quintrel-Script");
    EXPECT_TRUE(io->Connection->CheckBoxNeedle->isChecked());
    EXPECT_EQ(io->Meters->Anal1->NeedleColor(), QColor(255, 0, 0));
    EXPECT_EQ(io->Meters->Anal2->NeedleColor(), QColor(255, 0, 0));
    EXPECT_TRUE(form->Timer2->isActive());
    const std::vector<std::uint8_t> received = peer.Received();
    // Skips the recognition bytes and keeps the last four, the two commands with their values.
    const std::vector<std::uint8_t> tail(received.end() - 4, received.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{kAout, 7, kDout, 2}));

    // The poll sets its own interval: 100 ms while connected, and 50 ms in the simulation after
    // the disconnect below.
    io->Timer2Timer();
    EXPECT_EQ(form->Timer2->interval(), 100);
    EXPECT_EQ(io->Digital->LabelIN->text(), "15");
    EXPECT_EQ(io->Meters->Anal1->Value(), 100);
    EXPECT_EQ(io->Meters->Anal2->Value(), 50);

    QTest::mouseClick(io->Connection->NoHard, Qt::LeftButton);
    EXPECT_FALSE(device::IsConnected());
    EXPECT_FALSE(io->Connection->CheckBoxNeedle->isChecked());
    EXPECT_EQ(io->Meters->Anal1->NeedleColor(), app::MenuText());
    EXPECT_EQ(Status(), " Verbindung getrennt, Simulation aktiv.");
    io->Timer2Timer();
    EXPECT_EQ(form->Timer2->interval(), 50);
}

// The window has no default button of its own; Return that no control uses stands in for it.
TEST_F(ConnectionTest, ReturnPressesConnectWhileTheButtonCanBeSeenAndPressed) {
    AnswerAsArduino();
    form->PageControl1->setCurrentIndex(1);
    // No port is selected yet, so the button is disabled and Return must send nothing.
    QTest::keyClick(io->Digital->toggles[2], Qt::Key_Return);
    EXPECT_FALSE(io->Connection->Button1->isEnabled());
    EXPECT_TRUE(peer.Received().empty());

    SelectPeerPort();
    // Now the button could be pressed but lies on a page that is not shown. The picker uses Return
    // itself, which the new program line proves; the tab bar does not, yet nothing may be sent
    // there either.
    form->PageControl1->setCurrentIndex(5);
    editor::ProgramPage* program = form->TabSheet6;
    program->PageControl2->setCurrentIndex(0);
    auto* picker = program->findChild<QComboBox*>("CC0001");
    ASSERT_NE(picker, nullptr);
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(program->ProgramText()[1], " Ausgang 0 = O");
    QTest::keyClick(form->PageControl1->tabBar(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(peer.Received().empty());

    form->PageControl1->setCurrentIndex(1);
    // Return with Shift does not count; the same key without it connects.
    QTest::keyClick(io->Connection->ListBoxCOM, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(peer.Received().empty());
    QTest::keyClick(io->Connection->ListBoxCOM, Qt::Key_Return);
    EXPECT_TRUE(device::IsConnected());
    EXPECT_EQ(Status(),
              " Hardware an " + port + " verhält sich wie ein Arduino mit Quintrel-Script");

    // A toggle does not use Return either; the keypad's Enter counts as Return.
    QTest::mouseClick(io->Connection->NoHard, Qt::LeftButton);
    QTest::keyClick(io->Digital->toggles[2], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(device::IsConnected());
    EXPECT_FALSE(io->Digital->toggles[2]->isChecked());
}

TEST_F(ConnectionTest, SilentPortIsReportedAndLeftInSimulation) {
    peer.SetAnswering(false);
    // Checked beforehand so that the failed attempt has something to reset.
    io->Connection->CheckBoxNeedle->setChecked(true);
    SelectPeerPort();
    QTest::mouseClick(io->Connection->Button1, Qt::LeftButton);
    EXPECT_EQ(Status(), " Hardware an " + port + " nicht erkannt, nur Simulationswerte.");
    EXPECT_FALSE(device::IsConnected());
    // A descriptor of 0 stands for a closed port: the failed attempt must not keep it open.
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_FALSE(io->Connection->CheckBoxNeedle->isChecked());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ConnectionTest, CtrlShowsTheFastLineSettingsFirst) {
    peer.Answer(kDin, {0});
    // The peer answers only at these settings, so connecting succeeds only if they are really
    // used. They are the ones the dialog must show as 19200,8,N,2, where N stands for the false.
    peer.AnswerOnlyAt(pty_peer::LineSettings{19200, 8, 2, false});
    peer.Answer(13, {3});
    ctrl = true;
    SelectPeerPort();
    QTest::mouseClick(io->Connection->Button1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], port + ":19200,8,N,2");
    EXPECT_TRUE(device::IsConnected());
}

TEST_F(ConnectionTest, MeasurementsStopKeepsPollingOffAfterConnecting) {
    // Connecting normally starts Timer2, as the takeover test checks; with this box checked
    // beforehand it must stay off.
    io->Connection->CheckBoxAUTO->setChecked(true);
    ConnectArduino();
    EXPECT_FALSE(form->Timer2->isActive());
}

TEST_F(ConnectionTest, InterfaceFallingSilentMidPollDisconnectsOnce) {
    ConnectArduino();
    // Counts every disconnect message and then replaces it, so a repeated one shows too.
    int disconnects = 0;
    QObject::connect(form->StatusBar1, &QStatusBar::messageChanged, form.get(),
                     [&](const QString& text) {
                         // The filter also ends the recursion: showMessage below emits
                         // messageChanged again, this time with a text that returns here.
                         if (text != " Verbindung getrennt, Simulation aktiv.") return;
                         ++disconnects;
                         form->StatusBar1->showMessage(" gesehen");
                     });
    // Only the second analog request goes unanswered, so the first meter still shows the
    // interface's 100 while the second shows a simulated value. The inputs are not requested any
    // more.
    peer.Silence(kAdc2);
    peer.ClearReceived();
    io->Timer2Timer();
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(device::IsConnected());
    EXPECT_FALSE(io->Connection->CheckBoxNeedle->isChecked());
    // The port closed at the failed reply: the rest of the tick came from the simulation.
    EXPECT_EQ(peer.Received(), (std::vector<std::uint8_t>{kAdc1, kAdc2}));
    EXPECT_EQ(io->Meters->Anal1->Value(), 100);
    EXPECT_EQ(io->Meters->Anal2->Value(), device::SimulatedAnalog(2, now, 1.0));
    EXPECT_EQ(io->Digital->LabelIN->text(), QString::number(device::SimulatedAnalog(1, now, 1.0)));

    // A further poll without a connection must not report the loss again.
    io->Timer2Timer();
    EXPECT_EQ(disconnects, 1);
}

// A program step's output that cannot reach an unplugged interface: the next poll says so.
TEST_F(ConnectionTest, InterfaceLostOnAnOutputIsReportedAtTheNextPoll) {
    ConnectArduino();
    peer.Vanish();
    // The failed write drops the connection at once, but the status line and the needle box follow
    // only with the next poll.
    device::WriteOutputs(3);
    EXPECT_FALSE(device::IsConnected());
    io->Timer2Timer();
    EXPECT_EQ(Status(), " Verbindung getrennt, Simulation aktiv.");
    EXPECT_FALSE(io->Connection->CheckBoxNeedle->isChecked());
}

TEST_F(ConnectionTest, TimeRecorderRecordsFromTheInterfaceAndGoesOnWhenItFallsSilent) {
    ConnectArduino();
    recorders::TimeRecorderPage* page = form->TabSheet3;
    peer.ClearReceived();
    page->ButtonYT->click();
    // The click stores the first sample itself, so three ticks make four samples and eight
    // requests. The clock is moved by hand, 20 per tick.
    for (int tick = 0; tick < 3; ++tick) {
        now += 20;
        page->YTtimerTimer();
    }
    ASSERT_EQ(page->Recorder().Count(), 4);
    for (const recorders::TimeSample& s : page->Recorder().Samples()) {
        EXPECT_EQ(s.a, 100);
        EXPECT_EQ(s.b, 50);
    }
    EXPECT_EQ(peer.Received(),
              (std::vector<std::uint8_t>{kAdc1, kAdc2, kAdc1, kAdc2, kAdc1, kAdc2, kAdc1, kAdc2}));
    // 51 counts make one volt, so 100 counts show as 1.96, with the decimal sign of the locale.
    EXPECT_EQ(page->LabelYTA->text(), "A: " + QLocale().toString(100 / 51.0, 'f', 2));

    // The failed read stores nothing and hands over to "Seriell trennen"; the recording goes
    // on with the simulation.
    peer.Silence(kAdc1);
    now += 20;
    page->YTtimerTimer();
    EXPECT_EQ(page->Recorder().Count(), 4);
    EXPECT_EQ(Status(), " Verbindung getrennt, Simulation aktiv.");
    EXPECT_FALSE(device::IsConnected());
    EXPECT_FALSE(io->Connection->CheckBoxNeedle->isChecked());
    EXPECT_EQ(page->ButtonYT->text(), "&Stop");
    // The next tick stores again: the fifth sample, index 4, holds the simulated value for this
    // time.
    now += 20;
    page->YTtimerTimer();
    ASSERT_EQ(page->Recorder().Count(), 5);
    EXPECT_EQ(page->Recorder().Samples()[4].a, device::SimulatedAnalog(1, now, 1.0));
}

TEST_F(ConnectionTest, XyAndBitRecordersRecordFromTheInterface) {
    ConnectArduino();
    // No tick is needed, since each start stores a first sample. The channel lists are untouched,
    // so x is input a (100) and y is input b (50).
    form->TabSheet4->ButtonXY->click();
    form->TabSheet5->ButtonDD->click();
    const auto points = form->TabSheet4->Recorder().Points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 100);
    EXPECT_EQ(points[0].y, 50);
    const auto bits = form->TabSheet5->Recorder().Samples();
    ASSERT_EQ(bits.size(), 1u);
    EXPECT_EQ(bits[0].inputs, 0x0F);
    EXPECT_TRUE(device::IsConnected());
}

TEST_F(ConnectionTest, I2cInputLabelStaysHiddenWhileConnected) {
    // The chip stays on the bus throughout; only the connection makes the label disappear.
    bus.Add<fake_i2c::Pcf8574>(0x25);
    io->Connection->Timer1Timer();
    EXPECT_TRUE(io->Connection->i2cDIN->isVisibleTo(io));
    ConnectArduino();
    io->Connection->Timer1Timer();
    EXPECT_FALSE(io->Connection->i2cDIN->isVisibleTo(io));
    EXPECT_EQ(bus.SelectedAddress(), 0x27);
}

TEST_F(ConnectionTest, ClosingTheWindowClosesThePort) {
    ConnectArduino();
    // Destroys the window, so io must not be used after this line.
    form.reset();
    EXPECT_FALSE(device::IsConnected());
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_FALSE(display->Backlight());
}

TEST_F(WindowTest, PresenceLabelsFollowTheChipsOnTheBus) {
    struct Case {
        std::vector<std::uint8_t> chips;
        bool adda, din, dout, lcd;
    };
    const Case cases[] = {
        {{}, false, false, false, false},
        {{0x27}, false, false, false, true},
        {{0x25, 0x26}, false, true, true, false},
        {{0x48, 0x25, 0x26, 0x27}, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Clears all four addresses first, so that no chip from the previous case is still found.
        for (std::uint8_t address : {0x25, 0x26, 0x27, 0x48})
            bus.Remove(address);
        for (std::uint8_t address : c.chips) {
            if (address == 0x48)
                bus.Add<fake_i2c::Pcf8591>(address);
            else
                bus.Add<fake_i2c::Pcf8574>(address);
        }
        device::ReadAnalog(1); // the converter is found by reading, not by the scan
        io->Connection->Timer1Timer();
        EXPECT_EQ(io->Connection->i2cADDA->isVisibleTo(io), c.adda);
        EXPECT_EQ(io->Connection->i2cDIN->isVisibleTo(io), c.din);
        EXPECT_EQ(io->Connection->i2cDOUT->isVisibleTo(io), c.dout);
        EXPECT_EQ(io->Connection->i2cLCD->isVisibleTo(io), c.lcd);
        // The scan must end with 0x27 selected, the address behind the LCD label, even when no
        // chip answers there.
        EXPECT_EQ(bus.SelectedAddress(), 0x27);
    }
}

// A tty with a driver directory counts as a port (no link, so the UART check is skipped).
void PlugIn(const QTemporaryDir& root, const QString& name) {
    QDir(root.path()).mkpath("sys/class/tty/" + name + "/device/driver");
    // Opening for writing creates the node as an empty file, but not its directory: dev must
    // already exist under root.
    QFile node(root.path() + "/dev/" + name);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
}

// Removes both halves of what PlugIn made, the sys entry and the dev node.
void Unplug(const QTemporaryDir& root, const QString& name) {
    QDir(root.path() + "/sys/class/tty/" + name).removeRecursively();
    QFile::remove(root.path() + "/dev/" + name);
}

TEST_F(WindowTest, PortListFollowsTheDevicesOncePerSecondWithAHeartbeat) {
    // The heartbeat alternates between two colours: it differs after the first tick and is back at
    // this one after the second.
    const QColor beat = io->Connection->Shape1->BrushColor();
    io->Connection->Timer1Timer();
    EXPECT_EQ(io->Connection->ListBoxCOM->count(), 0);
    EXPECT_FALSE(io->Connection->Button1->isEnabled());
    EXPECT_NE(io->Connection->Shape1->BrushColor(), beat);

    PlugIn(ports, "ttyUSB0");
    io->Connection->Timer1Timer();
    ASSERT_EQ(io->Connection->ListBoxCOM->count(), 1);
    EXPECT_EQ(io->Connection->ListBoxCOM->currentItem()->text(), "ttyUSB0");
    EXPECT_TRUE(io->Connection->Button1->isEnabled());
    EXPECT_EQ(io->Connection->Shape1->BrushColor(), beat);

    PlugIn(ports, "ttyACM0");
    io->Connection->Timer1Timer();
    EXPECT_EQ(io->Connection->ListBoxCOM->count(), 2);
    // The count went from 1 to 2, which puts the selection on the first row.
    EXPECT_EQ(io->Connection->ListBoxCOM->currentRow(), 0);
    // Only a change of the count moves the selection; the user's choice stays otherwise.
    io->Connection->ListBoxCOM->setCurrentRow(1);
    io->Connection->Timer1Timer();
    EXPECT_EQ(io->Connection->ListBoxCOM->count(), 2);
    EXPECT_EQ(io->Connection->ListBoxCOM->currentRow(), 1);
    // Exactly one selected item shows that the tick did not select a second row beside the user's.
    EXPECT_EQ(io->Connection->ListBoxCOM->selectedItems().size(), 1);
    EXPECT_TRUE(io->Connection->ListBoxCOM->item(1)->isSelected());

    Unplug(ports, "ttyUSB0");
    Unplug(ports, "ttyACM0");
    io->Connection->Timer1Timer();
    EXPECT_EQ(io->Connection->ListBoxCOM->count(), 0);
    EXPECT_FALSE(io->Connection->Button1->isEnabled());
}

} // namespace
