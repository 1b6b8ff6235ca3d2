#pragma once
// File errors as the user reads them: in German, whatever the locale says, so that a message box
// or the command line never mixes "Permission denied" into a German sentence.
#include <string>

namespace device {

// Not an errno: the path names a block device, a socket or another kind that is neither an
// ordinary file nor a stream that can be written.
inline constexpr int kNotAnOrdinaryFile = -1;
inline constexpr const char* kNotAnOrdinaryFileText = "keine gewöhnliche Datei";

// "keine Berechtigung", "nicht vorhanden", "Datenträger voll", ... for an errno (or
// kNotAnOrdinaryFile); an errno without its own text is named by its number.
std::string FileErrorText(int errnum);

// "PATH: text", the form every file error takes in the window and on the command line.
std::string FileErrorMessage(const std::string& path, int errnum);

} // namespace device
