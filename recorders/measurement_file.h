#pragma once
// Writing measurement files. A save replaces the file in one step, so a crash or a full disk
// leaves the previous save whole instead of a shortened file.
#include "export_text.h"
#include "recorder_host.h"

#include <string>
#include <string_view>

namespace recorders {

inline constexpr const char* kFileErrorStatus = " Datei-Fehler!";

// Writes content to path as device::SaveFileSafely does. False on any failure, a
// write-protected file included; the file at path is then as it was.
bool ReplaceFileAtomically(const std::string& path, std::string_view content);

enum class SaveOutcome { NoDirectory, Saved, Failed };

// MeasurementDirectory + fileName; nothing is written while no directory was chosen.
SaveOutcome SaveToMeasurementDirectory(const std::string& fileName, std::string_view text);

// The file half of the text export: nothing without data or without a directory,
// kFileErrorStatus in the status bar when the file cannot be written.
void SaveExport(const ExportCells& cells, const std::string& fileName, RecorderHost& host);

} // namespace recorders
