/*
 * Feeds each recorder's stored samples to the matching cell builder. The voltage scale is read at
 * export time, so changing it also changes the volts exported for earlier samples.
 */
#include "recording_export.h"

#include "measurement_settings.h"

namespace recorders {

ExportCells ExportCellsOf(const TimeRecorder& recorder) {
    return TimeExportCells(recorder.Samples(), recorder.Channel(), CountsPerVolt());
}

ExportCells ExportCellsOf(const XyRecorder& recorder) {
    return XyExportCells(recorder.Points(), CountsPerVolt());
}

ExportCells ExportCellsOf(const BitRecorder& recorder) {
    return BitExportCells(recorder.Samples());
}

} // namespace recorders
