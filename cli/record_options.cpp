// trovela --record: the command line of a headless recording. Every option is one row of the
// table below, with the recorders it applies to.
#include "analyse_command.h"
#include "option_value.h"
#include "record_command.h"

#include "recorders/duration_table.h"
#include "recorders/time_channels.h"
#include "recorders/trigger.h"
#include "recorders/xy_recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace cli {
namespace {

using Texts = std::vector<std::string>;

// The lists as the tabs show them, without the blanks that right-align their numbers.
std::string WithoutLeadingBlanks(std::string_view text) {
    // For an empty or all-blank text find_first_not_of returns npos, and substr would throw on
    // that; the min turns it into the text's length, which gives an empty string.
    return std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

template <typename Items, typename Text>
Texts ListTexts(const Items& items, Text text) {
    // The order of the list is kept, so a position in the result is also the item number that
    // ChooseItem stores and the tab's list takes as its index.
    Texts texts;
    for (const auto& item : items)
        texts.push_back(WithoutLeadingBlanks(text(item)));
    return texts;
}

Texts DurationTexts() {
    return ListTexts(recorders::Durations(), [](const recorders::Duration& d) { return d.text; });
}

Texts NamedTexts(const auto& names) {
    return ListTexts(names, [](const char* name) { return name; });
}

Texts RateTexts() {
    return ListTexts(recorders::XyRates(), [](const recorders::XyRate& r) { return r.text; });
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding covers A to Z alone and ignores the locale, so the bytes of an umlaut must match
    // exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // The sizes are compared first because std::equal gets no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Listed(const Texts& texts) {
    std::string listed;
    for (const std::string& text : texts)
        listed += (listed.empty() ? "\"" : ", \"") + text + "\"";
    return listed;
}

// The item of a list named by value, or a message that names every item.
bool ChooseItem(const std::string& option, const Texts& texts, const std::string& value,
                int& item) {
    // The typed value loses its leading blanks just as the list's texts did, so a text copied with
    // its alignment still matches. Blanks at its end are kept and make it unknown.
    const std::string wanted = WithoutLeadingBlanks(value);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (SameIgnoringAsciiCase(texts[i], wanted)) {
            // The first match wins. Without a match item keeps its former value, and the message
            // shows the value as it was typed.
            item = static_cast<int>(i);
            return true;
        }
    }
    std::fprintf(stderr, "%s: unbekannter Wert \"%s\" (gültig: %s)\n", option.c_str(),
                 value.c_str(), Listed(texts).c_str());
    return false;
}

// The clock of a recording is 32 bits of milliseconds.
constexpr double kMostSeconds = 2147483;

bool ChooseSeconds(const std::string& value, RecordOptions& options) {
    std::string text = value;
    // from_chars knows the point as the decimal sign whatever the locale, so a comma is turned
    // into one: "2,5" becomes 2.5, and "1,000" is one second, not a thousand.
    std::replace(text.begin(), text.end(), ',', '.');
    double seconds = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The end pointer must reach the end of the text, or "30s" would pass as 30. from_chars also
    // accepts "inf" and "nan"; a NaN fails both range comparisons, so isfinite has to refuse it.
    // The upper limit gives 2,147,483,000 ms, just below 2^31.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(seconds) || seconds <= 0 || seconds > kMostSeconds) {
        std::fprintf(stderr,
                     "--seconds: keine gültige Dauer \"%s\" (gültig: Sekunden über 0 bis %.0f, "
                     "z. B. 30 oder 2.5)\n",
                     value.c_str(), kMostSeconds);
        return false;
    }
    options.seconds = seconds;
    return true;
}

bool ChooseVolt(const std::string& value, RecordOptions& options) {
    // The value is compared as text, not as a number, so "5.0" is refused.
    if (value == "3.3" || value == "3,3") {
        options.threeVolt = true;
    } else if (value == "5") {
        options.threeVolt = false;
    } else {
        std::fprintf(stderr, "--volt: unbekannter Wert \"%s\" (gültig: \"3.3\", \"5\")\n",
                     value.c_str());
        return false;
    }
    return true;
}

bool ChooseImage(const std::string& value, RecordOptions& options) {
    // Five characters are the least that leave a name before the ending. The size test must also
    // come first: with fewer than four characters, size() - 4 would wrap round to a huge position.
    if (value.size() < 5 || !SameIgnoringAsciiCase(value.substr(value.size() - 4), ".png")) {
        std::fprintf(stderr, "--image: \"%s\" ist kein PNG-Name (gültig: DATEI.png)\n",
                     value.c_str());
        return false;
    }
    options.image = value;
    return true;
}

// One bit for each recorder, so that a row of the option table can name several: kTy | kBit is 5,
// and kAllKinds is the sum of the three.
enum Kinds : unsigned { kTy = 1, kXy = 2, kBit = 4, kAllKinds = 7 };

// Two names of one path, or of one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Comparing the normalised paths also works for files that do not exist yet: "a.png" and
    // "x/../a.png" are the same here.
    if (fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal())
        return true;
    // This finds links to one existing file. An error, such as a file that is not there, counts as
    // two different files.
    return fs::equivalent(a, b, error) && !error;
}

bool ChooseTrigger(const std::string& value, RecordOptions& options) {
    const auto trigger = recorders::ParseTrigger(value);
    const bool bits = options.kind == RecorderKind::Bit;
    // The two sides must agree: the bit recorder needs a trigger on an input, TY one on another
    // source. This relies on options.kind, which ChooseKind has set before the first option is
    // read.
    if (!trigger || (trigger->source == recorders::TriggerSource::Input) != bits) {
        std::fprintf(stderr, "--trigger: unbekannte Bedingung \"%s\" (gültig: %s)\n", value.c_str(),
                     bits ? "\"E0 steigt\" bis \"E7 fällt\""
                          : "\"A>2,5\", \"A<2,5\", \"B>…\", \"B<…\" mit 0 bis 5 V");
        return false;
    }
    // The parsed trigger replaces the whole struct, so the percentage is carried over it.
    // Otherwise a --pretrigger given before --trigger would be lost.
    const int percent = options.trigger.pretriggerPercent;
    options.trigger = *trigger;
    options.trigger.pretriggerPercent = percent;
    return true;
}

bool ChoosePretrigger(const std::string& value, RecordOptions& options) {
    const auto percent = recorders::ParsePretriggerPercent(value);
    if (!percent) {
        std::fprintf(stderr, "--pretrigger: ungültiger Anteil \"%s\" (gültig: 0%% bis %d%%)\n",
                     value.c_str(), recorders::kMostPretriggerPercent);
        return false;
    }
    options.trigger.pretriggerPercent = *percent;
    // Noted apart from the percentage, so that ParseRecordArguments can refuse the option without
    // a trigger whatever its value, even 0%.
    options.pretriggerGiven = true;
    return true;
}

// kinds is a mask of Kinds bits. apply stores the value and returns false when it refuses it; an
// option without a value gets an empty string.
struct Option {
    const char* name;
    unsigned kinds;
    bool takesValue;
    std::function<bool(const std::string& value, RecordOptions& options)> apply;
};

const std::vector<Option>& Options() {
    // Built once and kept, so the iterators that ApplyOption takes from separate calls belong to
    // the same vector.
    static const std::vector<Option> options{
        {"--duration", kTy | kBit, true,
         [](const std::string& v, RecordOptions& o) {
             return ChooseItem("--duration", DurationTexts(), v, o.durationItem);
         }},
        {"--channel", kTy, true,
         [](const std::string& v, RecordOptions& o) {
             return ChooseItem("--channel", NamedTexts(recorders::TimeChannelTexts()), v,
                               o.channel);
         }},
        {"--x", kXy, true,
         [](const std::string& v, RecordOptions& o) {
             return ChooseItem("--x", NamedTexts(recorders::XyChannelTexts()), v, o.xChannel);
         }},
        {"--y", kXy, true,
         [](const std::string& v, RecordOptions& o) {
             return ChooseItem("--y", NamedTexts(recorders::XyChannelTexts()), v, o.yChannel);
         }},
        {"--rate", kXy, true,
         [](const std::string& v, RecordOptions& o) {
             return ChooseItem("--rate", RateTexts(), v, o.rate);
         }},
        {"--seconds", kXy, true, ChooseSeconds},
        {"--trigger", kTy | kBit, true, ChooseTrigger},
        {"--pretrigger", kTy | kBit, true, ChoosePretrigger},
        {"--volt", kAllKinds, true, ChooseVolt},
        {"--port", kAllKinds, true,
         [](const std::string& v, RecordOptions& o) {
             o.port = v;
             return true;
         }},
        {"--virtual-clock", kAllKinds, false,
         [](const std::string&, RecordOptions& o) {
             o.virtualClock = true;
             return true;
         }},
        {"--out", kAllKinds, true,
         [](const std::string& v, RecordOptions& o) {
             o.out = v;
             return true;
         }},
        {"--image", kAllKinds, true, ChooseImage},
        {"--lab", kAllKinds, true,
         [](const std::string& v, RecordOptions& o) {
             // Stored as given; CheckLabChoice sees it after the last option, so --lab and
             // --inputs may come in either order.
             o.lab.lab = v;
             return true;
         }},
        {"--inputs", kAllKinds, true,
         [](const std::string& v, RecordOptions& o) { return ChooseLabInputs(v, o.lab); }},
        {"--fit", kAllKinds, true,
         [](const std::string& v, RecordOptions& o) {
             recorders::FitKind kind{};
             if (!ChooseFitKind(v, kind)) return false;
             // Assigned after the check has passed: a filled optional is what makes the recording
             // end with a fit.
             o.fit = kind;
             return true;
         }},
    };
    return options;
}

const char* KindName(unsigned kind) {
    // Expects a single bit; a combined mask would come out as "BIT", so KindsOf takes masks apart
    // first.
    return kind == kTy ? "TY" : kind == kXy ? "XY" : "BIT";
}

std::string KindsOf(unsigned kinds) {
    std::string names;
    // A mask of 5 gives "TY, BIT".
    for (const unsigned kind : {kTy, kXy, kBit})
        if (kinds & kind) names += std::string(names.empty() ? "" : ", ") + KindName(kind);
    return names;
}

bool ChooseKind(const Arguments& args, RecordOptions& options, unsigned& kind) {
    // A call without arguments becomes an empty name, which matches no recorder and ends in the
    // message below.
    const std::string given = args.empty() ? "" : args[0];
    for (const unsigned candidate : {kTy, kXy, kBit}) {
        if (SameIgnoringAsciiCase(given, KindName(candidate))) {
            // The choice is kept twice: as a bit to test against the option table, and as the enum
            // for the code that records.
            kind = candidate;
            options.kind = candidate == kTy   ? RecorderKind::Time
                           : candidate == kXy ? RecorderKind::Xy
                                              : RecorderKind::Bit;
            return true;
        }
    }
    std::fprintf(stderr, "--record: unbekannter Schreiber \"%s\" (gültig: TY, XY, BIT)\n",
                 given.c_str());
    return false;
}

// i is a reference because an option with a value also uses up the next argument; the caller's
// loop then goes on behind it.
bool ApplyOption(const Arguments& args, std::size_t& i, unsigned kind, RecordOptions& options) {
    const std::string& arg = args[i];
    const auto option = std::find_if(Options().begin(), Options().end(),
                                     [&](const Option& o) { return arg == o.name; });
    if (option == Options().end()) {
        std::fprintf(stderr, "--record: unerwartetes Argument: %s\n", arg.c_str());
        return false;
    }
    // Tested before the value is looked for, so "--rate" with TY is told to belong to XY even when
    // its value is missing too.
    if (!(option->kinds & kind)) {
        std::fprintf(stderr, "%s gilt nur für --record %s\n", option->name,
                     KindsOf(option->kinds).c_str());
        return false;
    }
    if (!option->takesValue) return option->apply({}, options);
    if (i + 1 >= args.size()) {
        std::fprintf(stderr, "%s: Wert fehlt\n", option->name);
        return false;
    }
    ++i;
    // The next argument is taken as the value even if it looks like an option: "--out --image"
    // names a file "--image". An empty one is refused before apply sees it. A repeated option
    // overwrites the earlier value.
    return NonEmptyValue(option->name, args[i]) && option->apply(args[i], options);
}

} // namespace

RecordOptions::RecordOptions()
    : durationItem(recorders::kDefaultDurationItem), channel(recorders::kChannelA),
      rate(recorders::kDefaultXyRate) {}

bool ParseRecordArguments(const Arguments& args, RecordOptions& options) {
    unsigned kind = 0;
    if (!ChooseKind(args, options, kind)) return false;
    // Starts behind the recorder's name. The checks that combine options wait until the loop has
    // ended, since the options may come in any order; after a failure options may be partly
    // filled.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!ApplyOption(args, i, kind, options)) return false;
    }
    // XyRecording reads the optional without testing it, so XY must not get past here without a
    // duration.
    if (kind == kXy && !options.seconds) {
        std::fputs("--record XY: --seconds fehlt (wie lange aufgezeichnet wird)\n", stderr);
        return false;
    }
    if (options.pretriggerGiven && !options.trigger.On()) {
        std::fputs("--pretrigger gilt nur mit --trigger\n", stderr);
        return false;
    }
    // The image is saved after the data and would replace it under the same name.
    if (!options.out.empty() && SameFile(options.out, options.image)) {
        std::fprintf(stderr, "--out und --image nennen dieselbe Datei: %s\n", options.out.c_str());
        return false;
    }
    // The range depends on --volt, which may follow --trigger: a level of 4 V lies within 5 V but
    // out of reach at 3.3 V.
    const double mostVolts = options.threeVolt ? 3.3 : 5.0;
    if (options.trigger.On() && !recorders::TriggerCanFire(options.trigger, mostVolts)) {
        std::fprintf(stderr,
                     "--trigger: %s wird nie erreicht (gemessen wird von 0 bis %s V; steigt über: "
                     "mehr als 0 V, fällt unter: weniger als %s V)\n",
                     recorders::TriggerText(options.trigger).c_str(),
                     options.threeVolt ? "3,3" : "5", options.threeVolt ? "3,3" : "5");
        return false;
    }
    return CheckLabChoice(options.lab);
}

} // namespace cli
