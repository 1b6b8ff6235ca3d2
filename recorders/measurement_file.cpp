/*
 * Takes export cells down to a file in the measurement directory and reports a failed write in the
 * status bar.
 */
#include "measurement_file.h"

#include "measurement_settings.h"

#include "device/safe_file.h"

namespace recorders {

bool ReplaceFileAtomically(const std::string& path, std::string_view content) {
    return device::SaveFileSafely(path, content) == 0;
}

SaveOutcome SaveToMeasurementDirectory(const std::string& fileName, std::string_view text) {
    const std::string& directory = MeasurementDirectory();
    if (directory.empty()) return SaveOutcome::NoDirectory;
    // Plain joining works because ChooseMeasurementDirectory has already ended the directory with
    // "/".
    return ReplaceFileAtomically(directory + fileName, text) ? SaveOutcome::Saved
                                                             : SaveOutcome::Failed;
}

void SaveExport(const ExportCells& cells, const std::string& fileName, RecorderHost& host) {
    if (cells.empty()) return;
    // A missing directory stays silent; otherwise every automatic save would show an error until
    // one is chosen.
    if (SaveToMeasurementDirectory(fileName, ExportText(cells)) == SaveOutcome::Failed) {
        host.ShowStatus(kFileErrorStatus);
    }
}

} // namespace recorders
