// The pixel assertions of these tests assume one device pixel per logical pixel, whatever the
// environment ctest was started from. This runs before the shared main creates the QApplication.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool pinned = [] {
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    return true;
}();
} // namespace
