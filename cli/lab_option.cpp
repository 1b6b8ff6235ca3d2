/*
 * Lab options pass through three stages: parsing stores them, a check validates them together, and
 * setup applies them to the simulated device. The check must follow the last argument, because
 * --inputs may precede --lab.
 */
#include "lab_option.h"
#include "option_value.h"

#include "device/lab.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace cli {

// On success i rests on the value, so the caller's own increment moves past it. A lab option
// without a following value is left unconsumed, with true returned.
bool ParseLabOption(const Arguments& args, std::size_t& i, LabChoice& choice, bool& consumed) {
    const std::string& arg = args[i];
    consumed = (arg == "--lab" || arg == "--inputs") && i + 1 < args.size();
    if (!consumed) return true;
    const std::string& value = args[++i];
    if (!NonEmptyValue(arg, value)) return false;
    if (arg == "--lab") {
        choice.lab = value;
        return true;
    }
    return ChooseLabInputs(value, choice);
}

bool ChooseLabInputs(const std::string& value, LabChoice& choice) {
    int inputs = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), inputs);
    // Zero is valid; "12a" fails the end test and "300" the range that SetUpLab's 8-bit cast
    // relies on.
    if (result.ec != std::errc{} || result.ptr != value.data() + value.size() || inputs < 0 ||
        inputs > 255) {
        std::fprintf(stderr, "--inputs: keine Zahl von 0 bis 255: %s\n", value.c_str());
        return false;
    }
    choice.inputs = inputs;
    return true;
}

bool CheckLabChoice(LabChoice& choice) {
    if (!choice.lab.empty()) {
        const auto name = device::LabName(choice.lab);
        if (!name) {
            std::string names;
            for (const std::string& known : device::LabNames())
                names += (names.empty() ? "" : ", ") + known;
            std::fprintf(stderr, "--lab: unbekannter Versuchsaufbau: %s (möglich: %s)\n",
                         choice.lab.c_str(), names.c_str());
            return false;
        }
        // The canonical spelling must be stored before the comparison with "Schalter" below.
        choice.lab = *name;
    }
    // This tests presence, so --inputs 0 counts as given.
    if (choice.inputs && choice.lab != "Schalter") {
        std::fputs("--inputs: nur mit --lab Schalter\n", stderr);
        return false;
    }
    return true;
}

void SetUpLab(const LabChoice& choice) {
    if (!choice.lab.empty()) device::SelectLab(choice.lab);
    if (choice.inputs) device::SetLabSwitches(static_cast<std::uint8_t>(*choice.inputs));
}

} // namespace cli
