#include "interpreter_state.h"

namespace lang {

InterpreterState& Interpreter() {
    static InterpreterState state;
    return state;
}

void ResetInterpreter() {
    Interpreter() = InterpreterState{};
}

void SeedRandom(std::time_t seconds) {
    Interpreter().RandomSeed = static_cast<std::uint32_t>(seconds);
}

int RandomBelow(int n) {
    // A linear congruential generator: cheap to re-seed, which happens at every operand, and
    // the same sequence on every platform.
    std::uint32_t& seed = Interpreter().RandomSeed;
    seed = seed * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<unsigned>(n)) >> 32);
}

} // namespace lang
