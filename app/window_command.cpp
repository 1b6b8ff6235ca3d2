#include "window_command.h"
#include "after_first_paint.h"
#include "desktop_identity.h"
#include "german_qt_texts.h"
#include "main_window.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace app {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without any display the toolkit aborts with its own English text; a teacher on an SSH
// session or a Pi console gets a German one and a way on instead. A platform chosen by hand
// (offscreen, vnc, eglfs) is left to the toolkit.
bool HasDisplay() {
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

// The command that works where Trovela was started: the path it was started by (build/trovela,
// what scripts/start.sh runs), quoted when it has blanks, or the name found on the PATH.
std::string SelfCommand(int argc, char** argv) {
    if (argc < 1 || !std::strchr(argv[0], '/')) return "trovela";
    const std::string path = argv[0];
    return path.find(' ') == std::string::npos ? path : "'" + path + "'";
}

} // namespace

int WindowCommand(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Trovela: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt). "
                     "Ohne Fenster: %s --help\n",
                     SelfCommand(argc, argv).c_str());
        return 1;
    }
    QApplication application(argc, argv);
    SetDesktopFileName();
    // Program output and exported data must not follow the user's decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    InstallGermanQtTexts(application);
    const QString programFile = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    TForm1 window(programFile, nullptr, PageBuild::AfterFirstPaint);
    // The task bar learns the icon a moment later; the window does not wait for its decoding.
    AfterFirstPaint(&window, SetApplicationIcon);
    window.show();
    return application.exec();
}

} // namespace app
