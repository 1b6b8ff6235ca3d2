// Programs made of random fragments, as a hand-edited program file might hold them: whatever
// they say, a step stays inside the program, its lines and both stacks.
#include "interpreter_fixture.h"

#include "lang/interpreter_state.h"

#include <random>

namespace {

// Everything that steers positions, block scans and stacks; "Schreibe" is left out because
// every written character costs the display's strobe time.
const char* const kFragments[] = {
    " ",        "\t",          "WIEDERHOLE", "BIS ",        "WENN ",    " DANN",      "SONST",
    "ENDEWENN", "ENDE.",       "ZAHL ",      "= ",          "+ ",       "- ",         "/ ",
    "< ",       "> ",          "! ",         "~ ",          "0",        "7",          "-5",
    "255",      "$FF",         "OIXT",       "AUSGANG ",    "AUSGäNGE", "WARTE ",     ",5 ",
    "-1 ",      "SEKUNDEN",    "UHR START",  "UHR STOP",    "ZEIT ",    "DURCHLäUFE", "EINGANG ",
    "EINGäNGE", "TASTENDRUCK", "ä",          "ZUFALLSWERT",
};

std::string RandomLine(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kFragments) - 1);
    std::string line;
    for (int n = length(random); n > 0; --n)
        line += kFragments[pick(random)];
    return line;
}

using RandomPrograms = test::InterpreterFixture;

TEST_F(RandomPrograms, StepsStayInsideTheProgramAndTheStacks) {
    std::mt19937 random(20240531);
    std::uniform_int_distribution<int> size(0, 12);
    tick = 700;
    for (int program = 0; program < 5000; ++program) {
        std::vector<std::string> lines;
        for (int n = size(random); n > 0; --n)
            lines.push_back(RandomLine(random));
        host.program = lines;
        lang::Interpreter().ProgramCounter = 0;
        for (int step = 0; step < 150 && Step(); ++step) {
            const lang::InterpreterState& state = lang::Interpreter();
            ASSERT_GE(state.ProgramCounter, 0);
            ASSERT_LE(state.ProgramCounter, static_cast<int>(lines.size()));
            ASSERT_GE(state.LoopTop, -1);
            ASSERT_LT(state.LoopTop, lang::kStackCapacity);
            ASSERT_GE(state.IfCount, 0);
            ASSERT_LE(state.IfCount, lang::kStackCapacity);
        }
    }
}

} // namespace
