/*
 * Decides when a signal crosses a trigger and converts triggers to and from text and list items.
 * The parsers return nullopt for text they can't use in full, and the choice list and its decoder
 * depend on the same item order. While TimedRecorder waits, it sizes its ring with
 * PretriggerSamples and tests its readings with Crosses. The functions share no state.
 */
#include "trigger.h"

#include <charconv>
#include <cmath>

namespace recorders {
namespace {

constexpr double kMostLevel = 5.0;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A number with a decimal comma or point, nothing else around it.
std::optional<double> Number(std::string_view text) {
    std::string plain(Trimmed(text));
    for (char& c : plain)
        if (c == ',') c = '.';
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto result = std::from_chars(plain.data(), end, value);
    // from_chars stops at the first character it can't use, so "1,2,3" ends after 1.2 and fails
    // the end check. It also accepts "inf" and "nan", which isfinite turns away.
    if (plain.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Expects trimmed text beginning with A or B, as ParseTrigger passes it. "B < 1.2 V" loses its B,
// the sign and the V, and Number trims what is left to 1.2.
std::optional<Trigger> AnalogTrigger(std::string_view text) {
    Trigger trigger;
    trigger.source = text.front() == 'A' ? TriggerSource::A : TriggerSource::B;
    text = Trimmed(text.substr(1));
    if (text.empty() || (text.front() != '>' && text.front() != '<')) return std::nullopt;
    trigger.edge = text.front() == '>' ? TriggerEdge::Rising : TriggerEdge::Falling;
    text.remove_prefix(1);
    if (text.size() >= 1 && (text.back() == 'V' || text.back() == 'v')) text.remove_suffix(1);
    const auto level = Number(text);
    if (!level || *level < 0 || *level > kMostLevel) return std::nullopt;
    trigger.level = *level;
    return trigger;
}

// Exactly one digit may follow the E: "E12 steigt" takes input 1 and then fails on "2 steigt".
std::optional<Trigger> InputTrigger(std::string_view text) {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '7') return std::nullopt;
    Trigger trigger;
    trigger.source = TriggerSource::Input;
    trigger.input = text.front() - '0';
    text = Trimmed(text.substr(1));
    if (text == "steigt") {
        trigger.edge = TriggerEdge::Rising;
    } else if (text == "fällt" || text == "faellt") {
        trigger.edge = TriggerEdge::Falling;
    } else {
        return std::nullopt;
    }
    return trigger;
}

} // namespace

bool Crosses(const Trigger& trigger, double before, double now) {
    const double level = trigger.source == TriggerSource::Input ? 0.5 : trigger.level;
    if (trigger.edge == TriggerEdge::Rising) return before < level && now >= level;
    return before > level && now <= level;
}

bool TriggerCanFire(const Trigger& trigger, double mostVolts) {
    if (trigger.source == TriggerSource::Input) return true;
    // With 5 V at most, a rise through 5 can fire but one through 0 cannot; for a fall it is the
    // reverse.
    if (trigger.edge == TriggerEdge::Rising) return trigger.level > 0 && trigger.level <= mostVolts;
    return trigger.level >= 0 && trigger.level < mostVolts;
}

int PretriggerSamples(const Trigger& trigger, int points) {
    if (!trigger.On()) return 0;
    // lround takes halves away from zero: 10 % of 25 points is 2.5 and gives 3.
    return static_cast<int>(std::lround(points * trigger.pretriggerPercent / 100.0));
}

std::string TriggerText(const Trigger& trigger) {
    const bool rising = trigger.edge == TriggerEdge::Rising;
    if (trigger.source == TriggerSource::Input)
        return "E" + std::to_string(trigger.input) + (rising ? " steigt" : " fällt");
    // Whatever the C locale says: the level is shown with a decimal comma.
    char level[32];
    // to_chars writes no terminating zero, hence the string built from a range. The text is
    // rounded, while Crosses compares with the full level.
    const auto end =
        std::to_chars(level, level + sizeof level, trigger.level, std::chars_format::fixed, 2).ptr;
    std::string text(level, end);
    for (char& c : text)
        if (c == '.') c = ',';
    return std::string(trigger.source == TriggerSource::A ? "A" : "B") + (rising ? " > " : " < ") +
           text + " V";
}

// TriggerOfChoice decodes an item by its position, so the pairs must stay in this order, rising
// before falling.
std::vector<std::string> TriggerChoices(bool inputs) {
    std::vector<std::string> items{"sofort"};
    if (inputs) {
        for (int input = 0; input < 8; ++input) {
            items.push_back("E" + std::to_string(input) + " steigt");
            items.push_back("E" + std::to_string(input) + " fällt");
        }
    } else {
        for (const char* channel : {"A", "B"}) {
            items.push_back(std::string(channel) + " steigt über");
            items.push_back(std::string(channel) + " fällt unter");
        }
    }
    return items;
}

Trigger TriggerOfChoice(bool inputs, int item, double level, int pretriggerPercent) {
    Trigger trigger;
    // Item 0 is "sofort" and -1 is Qt's index for no selection; both give a trigger that is off.
    if (item <= 0) return trigger;
    // Item 8 of the input list gives pair 3 and remainder 1, which is "E3 fällt".
    const int pair = (item - 1) / 2;
    trigger.edge = (item - 1) % 2 == 0 ? TriggerEdge::Rising : TriggerEdge::Falling;
    if (inputs) {
        trigger.source = TriggerSource::Input;
        trigger.input = pair;
    } else {
        trigger.source = pair == 0 ? TriggerSource::A : TriggerSource::B;
        trigger.level = level;
    }
    trigger.pretriggerPercent = pretriggerPercent;
    return trigger;
}

std::optional<Trigger> ParseTrigger(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == 'A' || text.front() == 'B') return AnalogTrigger(text);
    if (text.front() == 'E') return InputTrigger(text);
    return std::nullopt;
}

std::optional<int> ParsePretriggerPercent(std::string_view text) {
    text = Trimmed(text);
    // "10 %" loses the sign, then the space before it. "10.5" fails below because the integer
    // parse stops at the point.
    if (!text.empty() && text.back() == '%') text = Trimmed(text.substr(0, text.size() - 1));
    int percent = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, percent);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || percent < 0 ||
        percent > kMostPretriggerPercent)
        return std::nullopt;
    return percent;
}

} // namespace recorders
