// "Schreibe": a line of text for the output window and the character display, with value
// words replaced by their values.
#include "device/facade.h"
#include "device/lcd.h"
#include "expressions.h"
#include "interpreter_state.h"
#include "program_clock.h"
#include "program_text.h"
#include "step.h"

#include <charconv>
#include <string>
#include <utility>

namespace lang {
namespace {

// Builds the result in one pass: replacing in place moves the rest of the line for every
// occurrence, which a line holding a word a million times turns into minutes.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out.append(to);
        done = at + from.size();
    }
    out.append(text, done);
    text = std::move(out);
}

std::string FormatSeconds(double seconds) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

// The pass count of the loop one level out from the line, which is the loop the line sits in
// when the program is indented as the editor builds it.
std::int32_t EnclosingPassCount(const Step& step) {
    const InterpreterState& state = Interpreter();
    const int index = TabDepth(LineAt(step.program, state.ProgramCounter)) - 1;
    if (index < 0 || index >= kStackCapacity) return 0;
    return state.LoopStack[static_cast<std::size_t>(index)].PassCount;
}

std::string PieceText(const Step& step, std::string_view piece) {
    if (piece == "ZAHL") return std::to_string(Interpreter().Zahl);
    if (piece == "A-EINGANG") return std::to_string(device::ReadAnalog(1));
    if (piece == "B-EINGANG") return std::to_string(device::ReadAnalog(2));
    if (piece == "EINGäNGE") return std::to_string(device::ReadInputs());
    if (piece == "ZUFALLSWERT") return std::to_string(RandomBelow(256));
    if (piece == "ZEIT") return FormatSeconds(ProgramClockSeconds());
    if (piece == "DURCHLäUFE") return std::to_string(EnclosingPassCount(step));
    return std::string(piece);
}

// Each "EINGANG n" becomes the state of input n, read afresh for every n.
void ReplaceInputBits(std::string& text) {
    for (int n = 0; n < 8; ++n) {
        const std::string_view word = kInputBitWords[n];
        if (!Contains(text, word)) continue;
        const bool on = ((device::ReadInputs() >> n) & 1) != 0;
        ReplaceAll(text, word, on ? "1" : "0");
    }
}

void ClickRecorders(Step& step, const std::string& text) {
    if (Contains(text, "TY-SCHREIBER")) step.host.ClickRecorderButton(Recorder::Time);
    if (Contains(text, "XY-SCHREIBER")) step.host.ClickRecorderButton(Recorder::Xy);
    if (Contains(text, "BIT-SCHREIBER")) step.host.ClickRecorderButton(Recorder::Bit);
}

} // namespace

void WriteStatement(Step& step) {
    std::string text = step.text;
    int row = 1;
    if (Contains(text, "SCHREIBE 0")) {
        row = 0;
        ReplaceAll(text, "SCHREIBE 0", "SCHREIBE ");
    }
    ReplaceInputBits(text);
    ClickRecorders(step, text);

    const std::vector<std::string_view> pieces = SplitAtBlanks(text);
    // The pieces up to "SCHREIBE": a top-level line has an empty one before it.
    const std::size_t skip = text.starts_with(' ') ? 2 : 1;
    std::string out;
    for (std::size_t i = skip; i < pieces.size(); ++i) {
        out += PieceText(step, pieces[i]);
        out += ' ';
    }
    step.host.AddOutputLine(out);
    device::LcdWriteLine(0, row, out);
    step.host.SetStatusText(">Programm: " + out);
}

} // namespace lang
