/*
 * Keeps the one virtual experiment of the process and routes name lookups, switch changes and
 * readings to it. A fixed table pairs each name with its description and a factory; choosing a
 * name stores the table index and a newly built model together. Readings go straight to that
 * model, so AdvanceLab has to run first, or the time-dependent labs show their state as of the
 * last advance.
 */
#include "lab.h"

#include "clock.h"

#include <functional>
#include <memory>

namespace device {
namespace {

struct LabKind {
    std::string name;
    std::string description;
    // The tick becomes the starting point of the labs that keep a time-dependent value; the others
    // ignore it.
    std::function<std::unique_ptr<LabModel>(std::uint32_t now)> make;
};

const std::vector<LabKind>& Kinds() {
    // Built once and never changed, so the pointers Find returns stay valid and their distance
    // from the first entry is the lab's index.
    static const std::vector<LabKind> kinds = {
        {"Sinus", "Zwei Cosinus-Signale an A und B, die Eingänge zeigen das Bitmuster von A",
         [](std::uint32_t) { return std::make_unique<SineLab>(); }},
        {"Schalter",
         "Acht Schalter an den Eingängen, ein Klick auf eine Lampe schaltet um; A und B wie "
         "bei Sinus",
         [](std::uint32_t) { return std::make_unique<SwitchLab>(); }},
        {"Rückkopplung",
         "Jeder Ausgang ist mit seinem Eingang verbunden, der Analogausgang mit A; B wie bei "
         "Sinus",
         [](std::uint32_t) { return std::make_unique<FeedbackLab>(); }},
        {"RC-Glied",
         "Kondensator über einen Widerstand am Analogausgang (τ = 1 s): A = Kondensator, "
         "B = Analogausgang, Eingänge = Ausgänge",
         [](std::uint32_t now) { return std::make_unique<RcLab>(now); }},
        {"Heizung",
         "Heizblock mit Heizung an Ausgang 0 (τ = 30 s): A = Temperatur (5 V = 100 °C), "
         "B = Raum 20 °C, Eingang 0 = Thermostat ab 50 °C",
         [](std::uint32_t now) { return std::make_unique<HeaterLab>(now); }},
    };
    return kinds;
}

struct LabState {
    // Index 0 must stay the entry "Sinus", because the model beside it is built directly and not
    // through the table.
    std::size_t kind = 0;
    std::unique_ptr<LabModel> model = std::make_unique<SineLab>();
};

LabState& State() {
    static LabState state;
    return state;
}

// ASCII letters and the Latin-1 capitals (Ä, Ö, Ü among them) to lower case.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
        // In UTF-8 these capitals are 0xC3 and a byte from 0x80 to 0x9E; adding 0x20 to the second
        // byte gives the small letter, so Ä (C3 84) becomes ä (C3 A4). 0x97 is left out: it is the
        // sign ×, which would turn into ÷.
        const bool latinCapital = c == 0xC3 && i + 1 < out.size() &&
                                  static_cast<unsigned char>(out[i + 1]) >= 0x80 &&
                                  static_cast<unsigned char>(out[i + 1]) <= 0x9E &&
                                  static_cast<unsigned char>(out[i + 1]) != 0x97;
        if (latinCapital) {
            ++i;
            out[i] = static_cast<char>(out[i] + 0x20);
        }
    }
    return out;
}

const LabKind* Find(std::string_view name) {
    const std::string folded = Folded(name);
    for (const LabKind& kind : Kinds())
        if (Folded(kind.name) == folded) return &kind;
    return nullptr;
}

// Null unless "Schalter" is set up. The pointer leads into the current model, so it must not be
// kept across SelectLab or ResetLab.
SwitchLab* Switches() {
    return dynamic_cast<SwitchLab*>(State().model.get());
}

} // namespace

const std::vector<std::string>& LabNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const LabKind& kind : Kinds())
            all.push_back(kind.name);
        return all;
    }();
    return names;
}

std::optional<std::string> LabName(std::string_view name) {
    const LabKind* kind = Find(name);
    if (!kind) return std::nullopt;
    return kind->name;
}

bool SelectLab(std::string_view name) {
    const LabKind* kind = Find(name);
    if (!kind) return false;
    LabState& state = State();
    state.kind = static_cast<std::size_t>(kind - Kinds().data());
    // Must be the clock that the ticks for AdvanceLab come from: the first step then covers just
    // the time since the selection.
    state.model = kind->make(MillisecondClock());
    return true;
}

const std::string& CurrentLabName() {
    return Kinds()[State().kind].name;
}

std::string LabDescription(std::string_view name) {
    const LabKind* kind = Find(name);
    return kind ? kind->description : std::string();
}

bool LabHasSwitches() {
    return Switches() != nullptr;
}

std::uint8_t LabSwitches() {
    const SwitchLab* lab = Switches();
    return lab ? lab->Switches() : 0;
}

bool SetLabSwitches(std::uint8_t switches) {
    SwitchLab* lab = Switches();
    if (lab) lab->SetSwitches(switches);
    return lab != nullptr;
}

bool ToggleLabSwitch(int input) {
    SwitchLab* lab = Switches();
    if (!lab || input < 0 || input > 7) return false;
    // Input 3 gives the mask 0x08, so 0x05 becomes 0x0D and a second call brings 0x05 back.
    // Without the range check, input 8 would be lost in the cast and still be reported as a
    // success.
    lab->SetSwitches(static_cast<std::uint8_t>(lab->Switches() ^ (1u << input)));
    return true;
}

void AdvanceLab(const LabDrive& drive, std::uint32_t now) {
    State().model->Advance(drive, now);
}

int LabAnalog(int channel, const LabDrive& drive, std::uint32_t now) {
    return State().model->Analog(channel, drive, now);
}

std::optional<std::uint8_t> LabInputs(const LabDrive& drive) {
    return State().model->Inputs(drive);
}

void ResetLab() {
    // Index and model are replaced together; switch positions, charge and temperature go with the
    // old model.
    State() = LabState{};
}

} // namespace device
