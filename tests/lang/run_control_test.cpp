/*
 * Drives RunControl with button clicks and timer ticks fired by hand, then checks what reached the
 * recording host and the interpreter state. A direct call of TimerRunTimer leaves the virtual
 * clock alone, while TickUntilStopped advances it after each tick. The same ButtonRUNClick starts
 * a stopped run and stops a running one, so its meaning depends on the calls before it.
 */
#include "interpreter_fixture.h"

#include "device/lcd.h"
#include "lang/interpreter_state.h"
#include "lang/run_control.h"
#include "lang/signal_tone.h"

namespace {

class RunControlTest : public test::InterpreterFixture {
protected:
    // Timer ticks while the run timer is on, as the window's timer would fire them.
    int TickUntilStopped(int maxTicks = 1000) {
        int ticks = 0;
        // maxTicks ends the loop for a program that does not stop by itself; the result is then
        // maxTicks.
        while (host.timerEnabled && ticks < maxTicks) {
            control.TimerRunTimer();
            now += tick;
            ++ticks;
        }
        return ticks;
    }

    lang::RunControl control{host};
};

TEST_F(RunControlTest, StartingSetsTheRunStateAndKeepsTheOutput) {
    host.program = Program({" Zahl + 1"});
    host.output = {"ALT "};
    host.selection = {2};
    lang::Interpreter().ProgramCounter = 2;
    lang::Interpreter().MarkExecutedLine = false;
    control.ButtonRUNClick();
    EXPECT_EQ(host.caption, "&Stop");
    EXPECT_TRUE(control.Running());
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_EQ(host.status, " Programm gestartet");
    EXPECT_EQ(host.selection, std::set<int>{0});
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    EXPECT_EQ(lang::Interpreter().MarkedLine, 0);
    EXPECT_EQ(device::LcdBacklightBit(), 0x08);
    EXPECT_EQ(host.output, std::vector<std::string>{"ALT "});
}

TEST_F(RunControlTest, AProgramThatEndsRestoresTheStartButton) {
    host.program = Program({" Schreibe a", " Zahl + 1"});
    control.ButtonRUNClick();
    // One tick each for PROGRAMM, the two statements and ENDE.
    EXPECT_EQ(TickUntilStopped(), 4);
    EXPECT_EQ(host.caption, "&Start");
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.status, " Programm beendet");
    EXPECT_EQ(device::LcdBacklightBit(), 0);
    EXPECT_TRUE(control.AbortMessage().empty());
    // The step ran with the timer off.
    EXPECT_EQ(host.timerAtOutput, std::vector<bool>{false});
}

TEST_F(RunControlTest, StoppingAndStartingAgainBeginsAtLineZero) {
    host.program = Program({" Wiederhole", " \tZahl + 1", " Bis Tastendruck"});
    control.ButtonRUNClick();
    // Six ticks pass the loop body twice, which gives the Zahl of 2 checked after the stop.
    for (int i = 0; i < 6; ++i)
        control.TimerRunTimer();
    control.ButtonRUNClick();
    EXPECT_EQ(host.caption, "&Start");
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(lang::Interpreter().Zahl, 2);
    control.ButtonRUNClick();
    control.TimerRunTimer();
    EXPECT_EQ(lang::Interpreter().Zahl, 0);
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 1);
}

// Stopping does not cancel the wait. At 400 ms the new run is still inside the 1000 ms begun at 0
// ms, so its tick executes nothing and Zahl keeps the 5 set by hand.
TEST_F(RunControlTest, AWaitPendingAtStopDelaysLineZeroOfTheNextRun) {
    host.program = Program({" Warte 1 Sekunden", " Zahl = 9"});
    control.ButtonRUNClick();
    control.TimerRunTimer();
    control.TimerRunTimer(); // starts the wait at 0 ms
    control.ButtonRUNClick();
    lang::Interpreter().Zahl = 5;
    now = 400;
    control.ButtonRUNClick();
    control.TimerRunTimer();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 0);
    EXPECT_EQ(lang::Interpreter().Zahl, 5);
    now = 1000;
    control.TimerRunTimer(); // only ends the wait
    EXPECT_EQ(lang::Interpreter().Zahl, 5);
    control.TimerRunTimer(); // line 0 resets Zahl
    EXPECT_EQ(lang::Interpreter().Zahl, 0);
}

TEST_F(RunControlTest, SwitchingMarkingOffLeavesTheLastMarkedLineSelected) {
    host.program = Program({" Zahl + 1", " Zahl + 1", " Zahl + 1"});
    control.ButtonRUNClick();
    control.TimerRunTimer();
    control.TimerRunTimer();
    control.CheckBox2pChange(false);
    control.TimerRunTimer();
    control.TimerRunTimer();
    EXPECT_EQ(host.selection, std::set<int>{1});
    control.CheckBox2pChange(true);
    control.TimerRunTimer();
    EXPECT_EQ(host.selection, (std::set<int>{1, 4}));
}

TEST_F(RunControlTest, TheSliderSetsTheTimerInterval) {
    const int expected[] = {1, 10, 20, 50, 100, 200, 500, 1000};
    for (int position = 0; position < 8; ++position) {
        control.Slider1Change(position);
        EXPECT_EQ(host.interval, expected[position]);
    }
    // Positions outside 0 to 7 are held to the nearest end: 12 gives 1000 and -3 gives 1.
    control.Slider1Change(12);
    EXPECT_EQ(host.interval, 1000);
    control.Slider1Change(-3);
    EXPECT_EQ(host.interval, 1);
}

TEST_F(RunControlTest, ARunEndedByAFullStackShowsWhy) {
    // No loop is closed by a Bis, so each line takes a stack entry and the last one finds the
    // stack full.
    host.program = Program(std::vector<std::string>(lang::kStackCapacity + 1, " Wiederhole"));
    control.ButtonRUNClick();
    TickUntilStopped();
    EXPECT_EQ(host.caption, "&Start");
    EXPECT_FALSE(control.AbortMessage().empty());
    EXPECT_EQ(host.status, control.AbortMessage());
    // The message has moved from the interpreter to the run control, which keeps it until the next
    // start.
    EXPECT_TRUE(lang::Interpreter().AbortMessage.empty());
    control.ButtonRUNClick();
    EXPECT_TRUE(control.AbortMessage().empty());
}

TEST(SignalTone, TheShellRunsAndIsWaitedFor) {
    EXPECT_TRUE(lang::PlaySignalTone());
}

} // namespace
