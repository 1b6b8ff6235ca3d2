#pragma once
// One interpreter step: ends a pending wait or executes the line at the program counter.
#include "interpreter_host.h"

#include <string>
#include <vector>

namespace lang {

// program: the program text, UTF-8 lines, index 0 "PROGRAMM". Returns false when the program
// has ended (or cannot go on; then Interpreter().AbortMessage says why).
bool ExecuteStep(const std::vector<std::string>& program, InterpreterHost& host);

} // namespace lang
