#pragma once
// The virtual lab that the simulation answers from: which experiment is set up, its
// description, and the switches of "Schalter". "Sinus" is set up at every start and answers
// exactly as the plain simulation does.
#include "lab_models.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// "Sinus", "Schalter", "Rückkopplung", "RC-Glied", "Heizung": the order of the picker.
const std::vector<std::string>& LabNames();
// Sets up the lab of that name (ASCII letters and umlauts in either case), afresh from the
// current tick even when it is already set up. False, and nothing changes, for another name.
bool SelectLab(std::string_view name);
// The picker's spelling of a lab's name, or nothing for a name that is none.
std::optional<std::string> LabName(std::string_view name);
// The name of the lab set up now, spelt as in LabNames().
const std::string& CurrentLabName();
// One German line on what the lab wires to what, for a tool tip; empty for no lab.
std::string LabDescription(std::string_view name);

// The switches of "Schalter" (bit n = input n). Setting or toggling them is refused (false)
// while another lab is set up; reading them gives 0 then.
bool LabHasSwitches();
std::uint8_t LabSwitches();
bool SetLabSwitches(std::uint8_t switches);
bool ToggleLabSwitch(int input);

// For the facade: bring the lab up to now, then read what it shows.
void AdvanceLab(const LabDrive& drive, std::uint32_t now);
int LabAnalog(int channel, const LabDrive& drive, std::uint32_t now);
// None where the inputs show channel A's bit pattern ("Sinus").
std::optional<std::uint8_t> LabInputs(const LabDrive& drive);

// "Sinus" again (tests, and a fresh facade).
void ResetLab();

} // namespace device
