#pragma once
// Saving a file so that a crash, a full disk or a kill never leaves a shortened file: programs
// and measurement files are both written this way.
#include <string>
#include <string_view>

namespace device {

// Writes `content` to `path` and returns 0, or returns the errno of the step that failed; the file
// at `path` is then as it was.
// - A temporary file beside the target is written, flushed and renamed over it, and the
//   directory is flushed. A replaced file keeps its mode, and its owner and group as far as the
//   user may set them.
// - A file the user may not write is refused (EACCES) instead of being replaced by the rename.
// - When the directory takes no new file but the file itself is writable, the file is written
//   in place.
// - Temporaries left behind by a save that was killed are removed by the next save into the same
//   directory; only our own names of our own user, of processes that are gone.
// - Saving through a symbolic link writes the file it points to.
int SaveFileSafely(const std::string& path, std::string_view content);

// The prefix every temporary of SaveFileSafely begins with; the rest is "<pid>-<number>".
inline constexpr std::string_view kSaveTemporaryPrefix = ".trovela-save-";

} // namespace device
