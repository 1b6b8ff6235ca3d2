#pragma once
// Saving a file so that a crash, a full disk or a kill never leaves a shortened file: programs
// and measurement files are both written this way.
#include <string>
#include <string_view>

namespace device {

// Writes `content` to `path` and returns 0, or returns the errno of the step that failed (or
// kNotAnOrdinaryFile of file_error_text.h); the file at `path` is then as it was.
// - A temporary file beside the target is written, flushed and renamed over it, and the
//   directory is flushed. A replaced file keeps its mode, and its owner and group as far as the
//   user may set them.
// - A file the user may not write is refused (EACCES) instead of being replaced by the rename.
// - When the directory takes no new file but the file itself is writable, the file is written
//   in place, after room for the new content was reserved.
// - Temporaries left behind by a save that was killed are removed by the next save into the same
//   directory; only our own names of our own user, of processes that are gone.
// - Saving through a symbolic link replaces the file it points to; the link stays a link. A link
//   that points at nothing is refused (ENOENT).
// - Only an ordinary file is ever replaced. A FIFO or a character device (/dev/stdout, /dev/null)
//   is written to as a stream; a directory is refused (EISDIR), any other kind too
//   (kNotAnOrdinaryFile).
// - A name of one of the process's own descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N) is written to that descriptor where it stands, whatever it leads to: a
//   shell's `>> log` keeps what is in the log.
int SaveFileSafely(const std::string& path, std::string_view content);

// 0 when SaveFileSafely may write `path`, or the errno it would most likely fail with; looks
// without touching anything, so an old file stays as it is (and a FIFO is not opened).
int CheckSaveable(const std::string& path);

// True when SaveFileSafely writes `path` as a stream (a FIFO or a character device, links
// followed): each save adds to what the reader got instead of replacing it.
bool SavesAsStream(const std::string& path);

// The prefix every temporary of SaveFileSafely begins with; the rest is "<pid>-<number>".
inline constexpr std::string_view kSaveTemporaryPrefix = ".trovela-save-";

} // namespace device
