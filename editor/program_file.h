#pragma once
// Program files: a nine-line header, then the program text byte for byte, every line ended by LF.
#include "device/file_error_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Splits file bytes into lines: LF, CR and CR LF each end a line; a last line without line end
// counts, and empty lines stay empty lines.
std::vector<std::string> SplitFileLines(std::string_view bytes);

// Replaces `program` by the program a file's bytes hold and returns true, or returns false and
// leaves `program` alone when the bytes are no program: the first line must begin with "[Do",
// and the program starts at the first line that is exactly "PROGRAMM". Without such a line the
// file is treated as no program, so the program text always begins with "PROGRAMM".
// Bytes that are not UTF-8 are read as Windows-1252, the code page of older school files, and
// `windows1252` (when given) tells whether that happened; the program text is always UTF-8.
bool ParseProgramFile(std::string_view bytes, std::vector<std::string>& program,
                      bool* windows1252 = nullptr);

// What the user is told when a file was read as Windows-1252; saving it writes UTF-8.
inline constexpr std::string_view kReadAsWindows1252 =
    " Datei war nicht UTF-8 und wurde als Windows-1252 gelesen.";

// The bytes a program is saved as.
std::string ProgramFileText(const std::vector<std::string>& program);

// Reads the program file at `path`.
// - true: `program` holds the file's program (line 0 is "PROGRAMM"); `error` is empty.
// - false with an empty `error`: the file is no program file (no "[Do" header, no "PROGRAMM"
//   line, a byte-order mark); callers ignore it without a message.
// - false with `error` set: the file could not be read, or it is no regular file (a pipe, a
//   device); `error` holds the path and device::FileErrorText's German reason (kNotARegularFile
//   for a pipe or device), for the user. Opening never waits, whatever the path names.
// `program` is changed only on true; `windows1252` as for ParseProgramFile.
inline constexpr std::string_view kNotARegularFile = device::kNotAnOrdinaryFileText;
bool LoadProgramFile(const std::string& path, std::vector<std::string>& program, std::string& error,
                     bool* windows1252 = nullptr);

// Writes `program` to `path` as device::SaveFileSafely does: a failed save leaves an existing
// file as it was, and a target the user may not write is refused. On false `error` holds the
// path and device::FileErrorText's German reason.
bool SaveProgramFile(const std::string& path, const std::vector<std::string>& program,
                     std::string& error);

// `path` with `extension` (".tvp") added when its file name has none, as the save dialog does.
std::string WithDefaultExtension(std::string_view path, std::string_view extension);

// Window titles: after a save or a load, and after "Alles löschen".
std::string TitleForFile(std::string_view path);
inline constexpr std::string_view kTitleNoName = "Trovela - OhneName";

} // namespace editor
