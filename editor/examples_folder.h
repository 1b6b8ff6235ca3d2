#pragma once
// Where the example programs for lessons are, so that the open dialog can start there.
#include <string>

namespace editor {

// `<folder of the executable>/../share/trovela/examples` when that folder exists (an installed
// Trovela), else the source tree's examples folder when it exists (a build that runs from its
// build folder), else the empty text.
std::string ExamplesFolder();

// The same rule on given places.
std::string ExamplesFolderFor(const std::string& executableFolder,
                              const std::string& sourceExamples);

} // namespace editor
