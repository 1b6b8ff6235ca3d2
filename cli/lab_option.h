#pragma once
// The lab options that --run and --record share: --lab NAME and, for "Schalter", --inputs N.
#include "commands.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cli {

struct LabChoice {
    std::string lab; // the lab's own spelling once checked; empty: the plain simulation
    std::optional<int> inputs;
};

// Takes args[i] (and its value) when it is a lab option. consumed tells whether it was one;
// false with a message on stderr when it was one with a wrong value.
bool ParseLabOption(const Arguments& args, std::size_t& i, LabChoice& choice, bool& consumed);
// The switches of --inputs N (0 to 255); false with a message when N is none of them.
bool ChooseLabInputs(const std::string& value, LabChoice& choice);
// False with a message that names the labs when the name is unknown or --inputs has no switches.
bool CheckLabChoice(LabChoice& choice);
// Sets the lab up on the clock now in force, so that it starts with the run.
void SetUpLab(const LabChoice& choice);

} // namespace cli
