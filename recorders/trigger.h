#pragma once
// A recording that starts on a threshold: the recorder waits until a channel crosses a level
// (or an input changes), then keeps the samples of the pre-trigger part before the crossing
// and runs on to its duration.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recorders {

enum class TriggerSource { Off, A, B, Input };
enum class TriggerEdge { Rising, Falling };

struct Trigger {
    TriggerSource source = TriggerSource::Off;
    TriggerEdge edge = TriggerEdge::Rising;
    double level = 2.5;        // volts, for A and B
    int input = 0;             // 0 .. 7, for Input
    int pretriggerPercent = 0; // 0 .. kMostPretriggerPercent of the duration's points

    bool On() const { return source != TriggerSource::Off; }
};

inline constexpr int kMostPretriggerPercent = 50;

// Whether a signal going from `before` to `now` crosses the trigger: rising when `before` lies
// below the level and `now` at or above it, falling the other way round. An input's signal is
// 0 or 1, its level one half.
bool Crosses(const Trigger& trigger, double before, double now);

// Whether a signal between 0 and `mostVolts` can cross the level at all: a rise needs room
// below the level, a fall room above it. Inputs always can.
bool TriggerCanFire(const Trigger& trigger, double mostVolts);

// How many samples of a recording of `points` are kept from before the crossing.
int PretriggerSamples(const Trigger& trigger, int points);

// "A > 2,50 V", "B < 1,00 V", "E3 steigt", "E3 fällt".
std::string TriggerText(const Trigger& trigger);

// The items of a page's "Start bei:" list: "sofort" first, then the time recorder's channels
// rising above and falling below the level, or the bit recorder's inputs rising and falling.
std::vector<std::string> TriggerChoices(bool inputs);
// The trigger of item `item` of that list, with the level and pre-trigger part beside it.
Trigger TriggerOfChoice(bool inputs, int item, double level, int pretriggerPercent);

// The command line's forms: "A>2,5", "B < 1.2", "E3 steigt", "E3 fällt"; nothing when the
// text is none of them or the level lies outside 0 .. 5 V.
std::optional<Trigger> ParseTrigger(std::string_view text);
// "10%" or "10", 0 .. kMostPretriggerPercent.
std::optional<int> ParsePretriggerPercent(std::string_view text);

} // namespace recorders
