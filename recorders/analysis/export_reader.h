#pragma once
// Reads back what the recorders export: the tab-separated text of the clipboard and the
// measurement files. Which recorder wrote it follows from its cells: three per line for the
// time recorder (the third empty with one channel), two with decimal commas for the XY
// recorder, a whole input byte in the second for the bit recorder.
#include "measurement_table.h"

#include <string>
#include <string_view>

namespace recorders {

struct ReadOutcome {
    bool ok = false;
    std::string error; // German, naming the line where the text is not an export
    MeasurementTable table;
};

ReadOutcome ReadExportText(std::string_view text);
// The file's text, or the reason it cannot be read.
ReadOutcome ReadExportFile(const std::string& path);

} // namespace recorders
