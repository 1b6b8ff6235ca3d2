#pragma once
// The two values every recorder reads: the scale of the analog inputs and the directory of
// the automatic saves. Each exists once for the whole process.
#include <optional>
#include <string>

namespace recorders {

inline constexpr double kCountsPerVolt5V = 51.0;
inline constexpr double kCountsPerVolt3V3 = 255.0 / 3.3;

// Raw analog counts per volt: 51.0 in the 5-V mode, 255 / 3.3 in the 3.3-V mode.
double CountsPerVolt();
void SetCountsPerVolt(double countsPerVolt);

// Empty until the user chooses a directory; then it ends with "/".
const std::string& MeasurementDirectory();
void SetMeasurementDirectory(const std::string& directory);

// The Ctrl-click on a start button: a confirmed dialog gives the chosen path, a cancel
// nothing. Returns the directory to show afterwards (the previous one after a cancel).
const std::string& ChooseMeasurementDirectory(const std::optional<std::string>& chosen);

// Ranges that the voltage switch gives the time and XY diagrams.
struct VoltageModeRanges {
    double countsPerVolt;
    double ytYmax, ytYdiv;
    double xyXmax, xyYmax, xyXdiv, xyYdiv;
};
VoltageModeRanges RangesForVoltageMode(bool threeVolt);

// Back to the start values (tests).
void ResetMeasurementSettings();

} // namespace recorders
