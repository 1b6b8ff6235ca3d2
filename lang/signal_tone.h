#pragma once
// The short 440 Hz beep of "SignalTon", played by speaker-test under a shell.

namespace lang {

// Blocks until the shell has finished (about 0.08 s plus its start-up); its output is
// discarded. False when the shell could not be started.
bool PlaySignalTone();

} // namespace lang
