#pragma once
// The export cells of a recorder's counted samples, as the tab's copy, its automatic saves and
// the headless recordings give them.
#include "bit_recorder.h"
#include "export_text.h"
#include "time_recorder.h"
#include "xy_recorder.h"

namespace recorders {

// With the current CountsPerVolt; the time recorder's columns follow its channel.
ExportCells ExportCellsOf(const TimeRecorder& recorder);
ExportCells ExportCellsOf(const XyRecorder& recorder);
ExportCells ExportCellsOf(const BitRecorder& recorder);

} // namespace recorders
