#pragma once
// The headless commands of the trovela executable. Each takes the arguments after its
// command word and returns the process exit code.
#include <string>
#include <vector>

namespace cli {

using Arguments = std::vector<std::string>;

int ListPortsCommand(const Arguments& args);
int ConnectCommand(const Arguments& args);
int RunCommand(const Arguments& args);
int UploadCommand(const Arguments& args);
// trovela --record TY|XY|BIT ...: one recording without a window.
int RecordCommand(const Arguments& args);
// trovela --analyse FILE --fit KIND ...: a curve fitted to a recorder's export.
int AnalyseCommand(const Arguments& args);

} // namespace cli
