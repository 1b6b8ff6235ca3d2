// The window shell: start-up state, page rules, the hidden "Erweitert" item, key tracking,
// the link on the start page and the shutdown at destruction.
#include "window_fixture.h"

#include "app/start_page.h"
#include "app/toggle_box.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "lang/interpreter_state.h"
#include "pty_peer/pty_peer.h"
#include "recorders/xy_recorder_page.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

TEST_F(WindowTest, StartsOnTheStartPageWithTheSettingsRead) {
    // The [*] is Qt's placeholder for the mark of unsaved changes; windowTitle returns it as
    // written.
    EXPECT_EQ(form->windowTitle(), " Trovela Amber Kite[*]");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    // The letters after the ampersands are T, E, Y, X, B and P. They have to stay different, so
    // that each key leads to one page.
    const QStringList captions = {"&Trovela",      "&Ein-/Ausgänge", "T&Y-Schreiber",
                                  "&XY-Schreiber", "&Bit-Schreiber", "&Programm"};
    ASSERT_EQ(form->PageControl1->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(form->PageControl1->tabText(i), captions[i]) << i;
    EXPECT_EQ(form->StatusBar1->currentMessage(),
              " Version für simuliertes Quintrel: Arduino, Pi Pico RP2040, DigiSpark");
    EXPECT_TRUE(form->TabSheet1->LabelVersion->text().startsWith(
        "Version 1.8 (beta) - Multiplattform\n2022/08/19"));
    EXPECT_TRUE(io->PanelAOUT->isHidden());
    EXPECT_FALSE(form->MenuItem2->menuAction()->isVisible());
    // LoadSettings opened the bus and greeted on the display.
    EXPECT_TRUE(bus.IsOpen());
    // "Willkommen bei" has 14 characters; what follows it in the row is left out of the
    // comparison.
    EXPECT_EQ(display->Row(0).substr(0, 14), "Willkommen bei");
    EXPECT_EQ(device::LastOutputs(), 0);
}

std::vector<QString> Lines(const QListWidget* list) {
    std::vector<QString> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text());
    return lines;
}

// A QListWidget keeps its current row apart from its selection. Collecting the selected rows shows
// that the expected one is marked and no other.
std::vector<int> SelectedRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
}

TEST_F(WindowTest, StartsWithTheExampleProgramOnLineOne) {
    const editor::ProgramListWidget* list = form->TabSheet6->ListBox1p;
    EXPECT_EQ(Lines(list), (std::vector<QString>{
                               "PROGRAMM", " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."}));
    // The list starts on the line after PROGRAMM, while the interpreter's counter and marked line
    // are still 0.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    EXPECT_EQ(lang::Interpreter().MarkedLine, 0);
}

TEST_F(WindowTest, ProgramNamedOnTheCommandLineOpensOnTheProgramPage) {
    const QString path = WriteProgram("blinker.tvp", {"PROGRAMM", " Ausgänge = 15", "ENDE."});
    Open(path);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet6);
    // Start-up's own page switch is not the user's: the I/O polling goes on until one comes.
    EXPECT_TRUE(startedTimers.second);
    EXPECT_FALSE(form->MenuItem2->menuAction()->isVisible());
    EXPECT_EQ(Lines(form->TabSheet6->ListBox1p),
              (std::vector<QString>{"PROGRAMM", " Ausgänge = 15", "ENDE."}));
    // An opened file starts at row 0, unlike the built-in example, which starts at row 1.
    EXPECT_EQ(form->TabSheet6->ListBox1p->currentRow(), 0);
    EXPECT_EQ(form->windowTitle(), "Trovela - " + path + "[*]");

    // A file that does not exist must not lead to the program page or put its name in the title;
    // the window comes up as it does without an argument.
    Open(ports.path() + "/fehlt.tvp");
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->TabSheet6->ListBox1p->count(), 3);
    EXPECT_EQ(form->windowTitle(), " Trovela Amber Kite[*]");
}

TEST_F(WindowTest, TimersHaveTheirIntervalsAndOnlyThePollingOnesRun) {
    EXPECT_TRUE(startedTimers.first);  // TimerCOM
    EXPECT_TRUE(startedTimers.second); // Timer2 polls even before the I/O page is shown
    struct Case {
        QTimer* timer;
        int interval;
        bool precise;
    };
    // Coarse is the default of a QTimer and may be off by some percent. The recorder timers and
    // the one that runs programs ask for precise ticks, and the other two do without.
    const Case cases[] = {
        {form->TimerCOM, 1000, false}, {form->Timer2, 50, false},   {form->YTtimer, 50, true},
        {form->xytimer, 1000, true},   {form->DDTimer, 1000, true}, {form->TimerRun, 200, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.timer->interval(), c.interval) << c.timer->objectName().toStdString();
        EXPECT_EQ(c.timer->timerType() == Qt::PreciseTimer, c.precise);
    }
    for (QTimer* idle : {form->YTtimer, form->xytimer, form->DDTimer, form->TimerRun})
        EXPECT_FALSE(idle->isActive()) << idle->objectName().toStdString();
}

TEST_F(WindowTest, PollingRunsOnlyOnTheIoPageWhileMeasurementsAreNotStopped) {
    // Each page is visited in turn: Timer2 belongs to page 1 alone, and xytimer, while nothing is
    // being recorded, to page 3 alone.
    for (int page = 0; page < 6; ++page) {
        form->PageControl1->setCurrentIndex(page);
        EXPECT_EQ(form->Timer2->isActive(), page == 1) << page;
        EXPECT_EQ(form->xytimer->isActive(), page == 3) << page;
    }
    io->Connection->CheckBoxAUTO->setChecked(true);
    // Leaves the page and comes back, because setting the index it already has sends no signal.
    // The return must not restart a polling the user has stopped.
    form->PageControl1->setCurrentIndex(0);
    form->PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(form->Timer2->isActive());
    // Clearing the option starts the polling at once, without another page switch.
    io->Connection->CheckBoxAUTO->setChecked(false);
    EXPECT_TRUE(form->Timer2->isActive());
}

TEST_F(WindowTest, XyTimerKeepsRunningOnEveryPageWhileTheXyRecorderRecords) {
    QPushButton* button = form->TabSheet4->ButtonXY;
    // The window's members are the very objects of the recorder page, so a check on either holds
    // for both.
    ASSERT_EQ(form->ButtonXY, button);
    ASSERT_EQ(form->xytimer, form->TabSheet4->xytimer);
    form->PageControl1->setCurrentIndex(3);
    button->click();
    // The caption turns to Stop while recording. Checking it first makes sure that the loop below
    // tests a running recording and not the ordinary page rule.
    ASSERT_EQ(button->text(), "&Stop");
    for (int page : {1, 2, 3, 4, 5, 0}) {
        form->PageControl1->setCurrentIndex(page);
        EXPECT_TRUE(form->xytimer->isActive()) << page;
    }
    button->click();
    ASSERT_EQ(button->text(), "&Start");
    // With the recording ended the page rule applies again: off on page 2, on when page 3 returns.
    form->PageControl1->setCurrentIndex(2);
    EXPECT_FALSE(form->xytimer->isActive());
    form->PageControl1->setCurrentIndex(3);
    EXPECT_TRUE(form->xytimer->isActive());
}

TEST_F(WindowTest, ProgramMenuShowsOnlyOnTheProgramPageWithMenuChecked) {
    QCheckBox* menuBox = form->CheckBoxMenu;
    ASSERT_EQ(menuBox, form->findChild<QCheckBox*>("CheckBoxMenu"));
    ASSERT_EQ(menuBox->text(), "Men&ü");
    EXPECT_FALSE(menuBox->isChecked());
    for (bool checked : {true, false}) {
        // The box lives on the program page, so that is where the user ticks it.
        form->PageControl1->setCurrentIndex(5);
        menuBox->setChecked(checked);
        EXPECT_EQ(form->MenuItem2->menuAction()->isVisible(), checked);
        // Page 5 comes up twice, each time after another page, so the menu has to vanish on
        // leaving and return on coming back.
        for (int page : {1, 5, 0, 5, 2}) {
            form->PageControl1->setCurrentIndex(page);
            EXPECT_EQ(form->MenuItem2->menuAction()->isVisible(), checked && page == 5)
                << page << " " << checked;
        }
    }
}

TEST_F(WindowTest, PageSwitchShowsTheCurrentOutputsOnTheToggles) {
    // 0x05 has bits 0 and 2 set. It is written past the toggles, and a switch to a page other than
    // the I/O page is enough to bring them up to date.
    device::WriteOutputs(0x05);
    form->PageControl1->setCurrentIndex(2);
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_EQ(io->Digital->toggles[bit]->isChecked(), bit == 0 || bit == 2) << bit;
    EXPECT_EQ(io->Digital->LabelOUT->text(), "5");
}

TEST_F(WindowTest, ErweitertShowsTheAnalogOutputPanelAtFirstUseAndHidesItAtTheSecond) {
    form->show();
    // Kept from before the panel appears, because hiding it has to give back exactly this width
    // and not just a smaller one.
    const int defaultWidth = form->width();
    EXPECT_EQ(form->MenuItemX->shortcut(), QKeySequence("Ctrl+Shift+X"));
    form->MenuItemX->trigger();
    EXPECT_FALSE(io->PanelAOUT->isHidden());
    EXPECT_GT(form->width(), defaultWidth + io->PanelAOUT->Panel3->minimumSizeHint().width());
    form->MenuItemX->trigger();
    EXPECT_TRUE(io->PanelAOUT->isHidden());
    EXPECT_EQ(form->width(), defaultWidth);
}

TEST_F(WindowTest, ErweitertAnswersItsShortcutOnAnyPage) {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->PageControl1->setCurrentIndex(4);
    // The keys go to the window while another page than the I/O page is in front, so the shortcut
    // cannot depend on the page or on the focus being in it.
    QTest::keyClick(form.get(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(io->PanelAOUT->isHidden());
}

// Qt reports Key_Shift for both keys. They differ only in the native values, the X11 key symbols
// 0xffe1 for left and 0xffe2 for right, so the event is built with these.
QKeyEvent ShiftEvent(QEvent::Type type, quint32 keySym) {
    return QKeyEvent(type, Qt::Key_Shift, Qt::NoModifier, keySym == 0xffe2 ? 62 : 50, keySym, 0);
}

TEST_F(WindowTest, TracksTheRightShiftKeyAloneAndForgetsItOnFocusLoss) {
    // The events go to a child and not to the window, so the tracking has to catch keys wherever
    // the focus is.
    QWidget* target = io->Connection->ListBoxCOM;
    auto send = [&](QEvent::Type type, quint32 keySym) {
        QKeyEvent event = ShiftEvent(type, keySym);
        QCoreApplication::sendEvent(target, &event);
    };
    send(QEvent::KeyPress, 0xffe1);
    EXPECT_FALSE(ui::RightShiftDown());
    send(QEvent::KeyPress, 0xffe2);
    EXPECT_TRUE(ui::RightShiftDown());
    // Letting go of the left key while the right one is still held must not clear the state.
    send(QEvent::KeyRelease, 0xffe1);
    EXPECT_TRUE(ui::RightShiftDown());
    send(QEvent::KeyRelease, 0xffe2);
    EXPECT_FALSE(ui::RightShiftDown());

    // A key released while another window is active is never reported here. Losing the activation
    // therefore has to clear the state, or the key would seem held from then on.
    send(QEvent::KeyPress, 0xffe2);
    QEvent deactivated(QEvent::ActivationChange);
    QCoreApplication::sendEvent(form.get(), &deactivated);
    EXPECT_FALSE(ui::RightShiftDown());
}

// QDesktopServices calls its handler by the name of a slot, hence Q_OBJECT here and the moc file
// included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }

public:
    std::vector<QUrl> opened;
};

TEST_F(WindowTest, LinkLabelOpensTheProductPage) {
    UrlCatcher catcher;
    // With a handler for https the click is caught here and no browser opens.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    form->show();
    QTest::mouseClick(form->TabSheet1->Label10, Qt::LeftButton);
    // Taken out before the checks: a failed ASSERT leaves the test at once, and the handler would
    // then point to a catcher that no longer exists.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0], QUrl(app::kProductWebPage));
    EXPECT_TRUE(form->TabSheet1->Label10->toolTip().contains(app::kProductWebPage));
}

TEST_F(WindowTest, StatusTextSurvivesMenusHoveredOver) {
    form->StatusBar1->showMessage(" Programm beendet");
    // An empty tip is what Qt sends when a menu entry without one is hovered over. A QMainWindow
    // would normally pass it to the status bar and so wipe the message.
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->StatusBar1->currentMessage(), " Programm beendet");
}

TEST_F(WindowTest, DestroyingTheWindowSwitchesTheHardwareOff) {
    pty_peer::PtyPeer peer;
    // Both commands are followed by a value byte, so the peer is told to expect pairs.
    peer.TakesValue(81);
    peer.TakesValue(64);
    auto outputs = bus.Add<fake_i2c::Pcf8574>(0x26);
    ASSERT_GT(device::OpenPort(peer.PortName()), 0);
    ASSERT_NE(device::PortDescriptor(), 0);
    // Connected before the write, so that the outputs go to the interface and the traffic starts
    // with 81, 0x0F.
    device::SetConnected(true);
    device::WriteOutputs(0x0F);
    // Runs the destructor while bus, display and peer live on, so that what it did to them can
    // still be read.
    form.reset();
    // Outputs and analog output 0 on the interface before the port closed, and on the chips.
    ASSERT_TRUE(peer.WaitReceived(6, 30000));
    // The first pair comes from the write above. The shutdown adds the other two, outputs 0 and
    // then analog output 0, which can arrive only if the port is closed after them.
    EXPECT_EQ(peer.Received(), (std::vector<std::uint8_t>{81, 0x0F, 81, 0, 64, 0}));
    EXPECT_EQ(outputs->Latch(), 0);
    EXPECT_EQ(device::PortDescriptor(), 0);
    EXPECT_FALSE(display->Backlight());
    EXPECT_FALSE(bus.IsOpen());
}

} // namespace

#include "main_window_test.moc"
