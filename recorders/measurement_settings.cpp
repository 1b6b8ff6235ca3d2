/*
 * Holds the process-wide input scale and save directory in one state object that the accessors
 * read and change.
 */
#include "measurement_settings.h"

namespace recorders {
namespace {

struct MeasurementState {
    double countsPerVolt = kCountsPerVolt5V;
    std::string measurementDirectory;
};

// Created on first use, so callers do not depend on the initialisation order of static objects.
MeasurementState& State() {
    static MeasurementState state;
    return state;
}

} // namespace

double CountsPerVolt() {
    return State().countsPerVolt;
}

void SetCountsPerVolt(double countsPerVolt) {
    State().countsPerVolt = countsPerVolt;
}

const std::string& MeasurementDirectory() {
    return State().measurementDirectory;
}

void SetMeasurementDirectory(const std::string& directory) {
    State().measurementDirectory = directory;
}

const std::string& ChooseMeasurementDirectory(const std::optional<std::string>& chosen) {
    // A cancelled dialog leaves the old directory in place; a chosen "/data" is stored as
    // "/data/".
    if (chosen) State().measurementDirectory = *chosen + "/";
    return State().measurementDirectory;
}

VoltageModeRanges RangesForVoltageMode(bool threeVolt) {
    // Full scale is 255 counts, 3.3 V here; the axes end at 3.5 so that steps of 0.5 fit evenly.
    if (threeVolt) return {kCountsPerVolt3V3, 3.5, 0.5, 3.5, 3.5, 0.5, 0.5};
    return {kCountsPerVolt5V, 5, 0, 5, 5, 0.5, 0};
}

void ResetMeasurementSettings() {
    State() = MeasurementState{};
}

} // namespace recorders
