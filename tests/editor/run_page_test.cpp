/*
 * Runs programs on a ProgramPage with an emulated I2C bus and display behind it, and checks what a
 * run shows: button caption, timer, marked row, status text and output window. A test loads its
 * statements, starts with F5 and then mostly calls the timer's slot by hand through Tick, so that
 * steps and elapsed milliseconds are exact and nothing has to be waited for. The clock is now,
 * which CleanRun is built with. Counters and variables are read from lang::Interpreter(), not from
 * the page.
 */
#include "clean_run.h"
#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/lcd.h"
#include "device/settings.h"
#include "editor/program_file.h"
#include "editor/program_list_widget.h"
#include "editor/program_page.h"
#include "fake_i2c/fake_i2c_bus.h"
#include "fake_i2c/hd44780_display.h"
#include "lang/interpreter_state.h"
#include "qstring_printer.h"
#include "temp_dir.h"
#include "ui/key_state.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class RunPageTest : public testing::Test {
protected:
    // Members are built before this body runs, so the emulated bus and the display on it already
    // exist when the bus is opened and the display's address is selected.
    RunPageTest() {
        device::I2cOpen(device::CurrentSettings().i2cBUS);
        device::I2cSelect(device::CurrentSettings().i2clcd);
    }

    // "PROGRAMM", the statements, "ENDE." as the program of the page.
    void Load(const Lines& statements) {
        // The first statement lands in row 1, below PROGRAMM, and PROGRAMM takes a tick of its
        // own. After a start, Tick(2) has therefore run just one statement.
        Lines program = {"PROGRAMM"};
        program.insert(program.end(), statements.begin(), statements.end());
        program.push_back("ENDE.");
        const std::string path = dir.File("p.tvp");
        std::string error;
        ASSERT_TRUE(editor::SaveProgramFile(path, program, error)) << error;
        ASSERT_TRUE(page.LoadProgramFile(QString::fromStdString(path)));
    }
    // Ticks of TimerRun without waiting for it; the clock moves on by the default interval.
    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Called whether or not the timer is active. The step runs at the old time and the
            // clock moves afterwards, so the first tick after a start sees now unchanged.
            page.Runner->TimerRunTimer();
            now += 200;
        }
    }
    void PressF5() { QTest::keyClick(page.ListBox1p, Qt::Key_F5); }
    QString Caption() const { return page.TabSheetRUN->ButtonRUN->text(); }
    bool TimerOn() const { return page.Runner->TimerRun->isActive(); }
    QString Status() const {
        return statuses.isEmpty() ? QString() : statuses.last().at(0).toString();
    }
    QString Output() const { return page.TabSheetRUN->Memo1p->toPlainText(); }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < page.ListBox1p->count(); ++i)
            if (page.ListBox1p->item(i)->isSelected()) rows.push_back(i);
        return rows;
    }

    std::uint32_t now = 0;
    CleanRun clean{now};
    fake_i2c::FakeI2cBus bus;
    std::shared_ptr<fake_i2c::Hd44780Display> display =
        bus.Add<fake_i2c::Hd44780Display>(device::CurrentSettings().i2clcd);
    TempDir dir;
    editor::ProgramPage page;
    QSignalSpy statuses{&page, &editor::ProgramPage::StatusText};
    QSignalSpy rangeReapplied{&page, &editor::ProgramPage::VoltageRangeReapplyRequested};
};

TEST_F(RunPageTest, F5InTheListStartsAndStops) {
    QTimer* timer = page.Runner->TimerRun;
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(Caption(), "&Start");

    Load({" Zahl + 1", " Zahl + 2"});
    page.ListBox1p->setCurrentRow(2);
    PressF5();
    EXPECT_EQ(Caption(), "&Stop");
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(Status(), " Programm gestartet");
    EXPECT_TRUE(display->Backlight());

    // Runs PROGRAMM and " Zahl + 1". The marked row is the line just run, 1, while ProgramCounter
    // already names the next one, 2.
    Tick(2);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    PressF5();
    EXPECT_EQ(Caption(), "&Start");
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(Status(), " Programm beendet");
    EXPECT_FALSE(display->Backlight());
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 2); // stopping keeps the line
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});

    PressF5(); // again from line 0
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    Tick();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 1);
    // The first run had brought Zahl to 1 and only PROGRAMM has run since, so 0 means that the
    // start reset it.
    EXPECT_EQ(lang::Interpreter().Zahl, 0);

    page.PageControl2->setCurrentIndex(3);
    page.PopupMenu1->actions().last()->trigger();
    EXPECT_EQ(page.PageControl2->currentIndex(), 11);
    EXPECT_EQ(Caption(), "&Start");
    QTest::mouseClick(page.TabSheetRUN->ButtonRUN, Qt::LeftButton);
    EXPECT_EQ(Caption(), "&Stop");
}

// Driven by the real timer at the fastest delay: the timer's ticks reach the interpreter.
TEST_F(RunPageTest, AProgramEndingWithEndeRestoresStart) {
    Load({" Schreibe eins", " Schreibe zwei"});
    page.TabSheetRUN->Memo1p->setPlainText("vorher");
    page.TabSheetRUN->Slider1->setValue(0);
    std::vector<bool> timerDuringSteps;
    // Status texts that begin with ">" come from the Schreibe steps, so this samples the timer in
    // the middle of a step. It has to be off there, or a tick could fall into a step that is still
    // at work.
    QObject::connect(&page, &editor::ProgramPage::StatusText, [&](const QString& text) {
        if (text.startsWith(">")) timerDuringSteps.push_back(TimerOn());
    });
    PressF5();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Caption() == "&Start"; }, 30000));
    EXPECT_EQ(timerDuringSteps, std::vector<bool>(2, false)); // steps never overlap
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(Status(), " Programm beendet");
    EXPECT_EQ(Output(), "vorher\nEINS \nZWEI "); // a start does not clear the output
    QStringList texts;
    for (const auto& signal : statuses)
        texts << signal.at(0).toString();
    EXPECT_EQ(texts.join('|'),
              " Programm gestartet|>Programm: EINS |>Programm: ZWEI | Programm beendet");
    EXPECT_FALSE(display->Backlight());
}

TEST_F(RunPageTest, NewSheetEmptiesTheOutputWindow) {
    Load({" Schreibe eins", " Neues Blatt", " Schreibe zwei"});
    PressF5();
    Tick(2);
    EXPECT_EQ(Output(), "EINS ");
    Tick();
    EXPECT_EQ(Output(), "");
    Tick();
    EXPECT_EQ(Output(), "ZWEI ");
}

TEST_F(RunPageTest, AWaitPendingAtStopDelaysTheNextRun) {
    Load({" Warte 1 Sekunden", " Zahl + 1"});
    PressF5();
    Tick(2); // line 0, then the wait starts
    PressF5();
    // The wait began at 200, in the second tick, and now stands at 400. This makes it 800 for the
    // first tick of the new run, 600 ms into the wait. The ticks at 1000 and 1200 follow, and the
    // latter completes the 1000 ms.
    now += 400;
    PressF5();
    Tick(); // 600 ms of the wait are over when this step runs
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    EXPECT_NE(lang::Interpreter().WaitMilliseconds, 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    Tick(2); // 800 ms, then 1000 ms: the wait ends
    EXPECT_EQ(lang::Interpreter().WaitMilliseconds, 0);
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    Tick(); // line 0 of the new run
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 1);
    EXPECT_EQ(Caption(), "&Stop");
}

TEST_F(RunPageTest, MarkingSwitchedOffDuringARunLeavesTheLastMarkedLineSelected) {
    Load({" Zahl + 1", " Zahl + 2", " Zahl + 3"});
    PressF5();
    Tick(2);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    QTest::mouseClick(page.TabSheetRUN->CheckBox2p, Qt::LeftButton);
    EXPECT_FALSE(page.TabSheetRUN->CheckBox2p->isChecked());
    // Each click on the box, off or on, also asks for the voltage range to be applied again.
    EXPECT_EQ(rangeReapplied.count(), 1);
    Tick(2);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(lang::Interpreter().Zahl, 6); // the steps ran
    QTest::mouseClick(page.TabSheetRUN->CheckBox2p, Qt::LeftButton);
    EXPECT_EQ(rangeReapplied.count(), 2);
    // Runs "ENDE." in row 4. Marking is on again and goes straight to this line; rows 2 and 3 ran
    // unmarked.
    Tick();
    EXPECT_TRUE(page.ListBox1p->item(4)->isSelected());
}

TEST_F(RunPageTest, TheMarkedLineIsKeptInView) {
    Load(Lines(60, " Zahl + 1"));
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QListWidget* list = page.ListBox1p;
    auto inView = [list](int row) {
        return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
    };
    PressF5();
    // 41 ticks run rows 0 to 40, so row 40 is marked last. Scrolling to the top afterwards forces
    // the next tick to bring row 41 into view itself.
    Tick(41);
    EXPECT_TRUE(list->item(40)->isSelected());
    EXPECT_TRUE(inView(40));
    list->scrollToTop();
    Tick();
    EXPECT_TRUE(inView(41));
}

TEST_F(RunPageTest, StartingSelectsLineZeroEvenWithMarkingOff) {
    Load({" Zahl + 1", " Zahl + 2"});
    page.TabSheetRUN->CheckBox2p->setChecked(false);
    // Two rows are selected to show that a start replaces the selection with row 0. The ticks then
    // leave it there, as marking is off.
    page.ListBox1p->item(2)->setSelected(true);
    page.ListBox1p->item(3)->setSelected(true);
    PressF5();
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    Tick(3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(RunPageTest, TheSliderChangesTheIntervalDuringARun) {
    const int expected[] = {1, 10, 20, 50, 100, 200, 500, 1000};
    Load({" Wiederhole", " Bis Zahl = 1"});
    PressF5();
    for (int position = 7; position >= 0; --position) {
        page.TabSheetRUN->Slider1->setValue(position);
        EXPECT_EQ(page.Runner->TimerRun->interval(), expected[position]) << position;
        EXPECT_TRUE(TimerOn()) << position;
        // The timer is off while a step runs and on again afterwards, so the interval is checked
        // once more to show that it outlives a step. The loop does not end by itself, as nothing
        // changes Zahl from 0.
        Tick();
        EXPECT_EQ(page.Runner->TimerRun->interval(), expected[position]) << position;
    }
    EXPECT_EQ(Caption(), "&Stop");
}

TEST_F(RunPageTest, WriteClicksTheRecorderButtonsThroughTheWindow) {
    QSignalSpy clicks(&page, &editor::ProgramPage::RecorderClickRequested);
    Load({" Schreibe TY-Schreiber", " Schreibe XY-Schreiber BIT-Schreiber"});
    PressF5();
    // PROGRAMM asks for no click, the first statement for one and the second for two, in the order
    // in which it names its recorders.
    Tick(3);
    ASSERT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks[0].at(0).value<lang::Recorder>(), lang::Recorder::Time);
    EXPECT_EQ(clicks[1].at(0).value<lang::Recorder>(), lang::Recorder::Xy);
    EXPECT_EQ(clicks[2].at(0).value<lang::Recorder>(), lang::Recorder::Bit);
}

// The interpreter reads the text the editor edits: an insertion lands in the running loop, a
// cleared program restarts at its line 0, and Ctrl ends "Bis Tastendruck".
TEST_F(RunPageTest, EditingWhileAProgramRuns) {
    Load({" Wiederhole", " \tZahl + 1", " Bis Tastendruck"});
    PressF5();
    Tick(4);
    EXPECT_EQ(Output(), "");
    page.PageControl2->setCurrentIndex(8); // "Schreibe", picker on "Zahl"
    // The four ticks have left the counter at row 2, the first line of the loop body. Inserting
    // before row 3 leaves that next step alone, and Schreibe becomes part of the loop at once.
    page.ListBox1p->setCurrentRow(3);
    page.Button1pClick();
    ASSERT_EQ(page.ProgramText()[3], " \tSchreibe Zahl");
    Tick(4); // Zahl + 1, Schreibe Zahl, Bis, Zahl + 1
    EXPECT_EQ(Output(), "2 ");
    ui::SetCtrlKeySource([] { return true; });
    Tick(2); // Schreibe Zahl, Bis: the loop ends
    EXPECT_EQ(Output(), "2 \n3 ");
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 5);
    ui::SetCtrlKeySource([] { return false; });

    // Clearing does not stop the run: the timer stays on, and the two lines of the cleared program
    // are run to their end.
    page.MenuClearClick();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    EXPECT_EQ(lang::Interpreter().MarkedLine, 0);
    EXPECT_EQ(Caption(), "&Stop");
    EXPECT_TRUE(TimerOn());
    Tick(2); // "PROGRAMM", "ENDE."
    EXPECT_EQ(Caption(), "&Start");
    EXPECT_EQ(Status(), " Programm beendet");
}

// Undo and redo swap whole runs of lines: a running program keeps its text until it stops.
TEST_F(RunPageTest, UndoWaitsUntilTheProgramStops) {
    Load({" Wiederhole", " \tZahl + 1", " Bis Tastendruck"});
    page.PageControl2->setCurrentIndex(7);
    page.ListBox1p->setCurrentRow(3);
    page.Button1pClick();
    const Lines edited = page.ProgramText();
    PressF5();
    ASSERT_EQ(Caption(), "&Stop");
    // Has no effect during the run; the same call after the stop takes the inserted line away.
    page.UndoClick();
    EXPECT_EQ(page.ProgramText(), edited);
    Tick(3);
    PressF5();
    ASSERT_EQ(Caption(), "&Start");
    page.UndoClick();
    EXPECT_EQ(page.ProgramText().size(), edited.size() - 1);
    PressF5();
    // There is an undone line that redo could bring back, but the program is running again, so the
    // text stays.
    page.RedoClick();
    EXPECT_EQ(page.ProgramText().size(), edited.size() - 1);
}

} // namespace
