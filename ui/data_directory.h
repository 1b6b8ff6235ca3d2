#pragma once
// Where the installed data lies, found from the running executable so that any install prefix
// works: the example programs pupils open first.
#include <QString>

namespace ui {

// The example folder that belongs to an executable in `binDirectory`
// (PREFIX/bin -> PREFIX/share/trovela/examples; the build tree mirrors that layout), or the
// empty string when there is none.
QString ExamplesDirectoryBeside(const QString& binDirectory);

// The same for the running program.
QString ExamplesDirectory();

} // namespace ui
