#pragma once
// The program's stopwatch of "Uhr Start" and "Uhr Stop", on the millisecond clock.

namespace lang {

void StartProgramClock();
void StopProgramClock();

// Seconds since "Uhr Start" while the clock runs, else the seconds of the last "Uhr Stop".
double ProgramClockSeconds();

} // namespace lang
