#pragma once
// The measurement text: the cells of the hidden grids and the tab-separated text made of
// them, the same on the clipboard and in the files.
#include "samples.h"

#include <span>
#include <string>
#include <vector>

namespace recorders {

using ExportRow = std::vector<std::string>;
using ExportCells = std::vector<ExportRow>;

// Two decimals, halves away from zero, and a decimal comma whatever the locale: 2,53 or
// -0,40.
std::string FormatExportNumber(double value);

// One line per row, TAB between cells (also before an empty last one), LF after every line.
std::string ExportText(const ExportCells& cells);

// Time in s, then A in V and B in V, or for item "B-Eingang" B in V; the third cell stays
// empty for "A-Eingang" and "B-Eingang".
ExportCells TimeExportCells(std::span<const TimeSample> samples, int channel, double countsPerVolt);
ExportCells XyExportCells(std::span<const XyPoint> points, double countsPerVolt);
ExportCells BitExportCells(std::span<const BitSample> samples);

} // namespace recorders
