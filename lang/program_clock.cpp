/*
 * Measures program time as the difference between two readings of the millisecond clock, with the
 * start, the running flag and the last result kept in Interpreter().
 */
#include "program_clock.h"

#include "device/clock.h"
#include "interpreter_state.h"

namespace lang {

void StartProgramClock() {
    InterpreterState& state = Interpreter();
    state.ClockStart = device::MillisecondClock();
    state.ClockRunning = true;
}

void StopProgramClock() {
    InterpreterState& state = Interpreter();
    state.ClockRunning = false;
    // ClockStart is kept, so a second stop without a new start measures again from the same start
    // and replaces the result.
    state.ClockSeconds = (device::MillisecondClock() - state.ClockStart) / 1000;
}

double ProgramClockSeconds() {
    const InterpreterState& state = Interpreter();
    if (!state.ClockRunning) return state.ClockSeconds;
    return (device::MillisecondClock() - state.ClockStart) / 1000;
}

} // namespace lang
