#include "window_command.h"
#include "after_first_paint.h"
#include "desktop_identity.h"
#include "german_qt_texts.h"
#include "main_window.h"
#include "window_scale.h"
#include "zoom_settings.h"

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

struct WindowArguments {
    QString programFile;
    int zoomPercent = 0; // 0: the one kept in the settings
    bool ok = true;
};

// "[--zoom PERCENT] [PROGRAMM.tvp]", in either order.
WindowArguments ReadWindowArguments(int argc, char** argv) {
    WindowArguments read;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--zoom")) {
            read.zoomPercent = i + 1 < argc ? ParseZoomPercent(argv[++i]) : 0;
            if (read.zoomPercent == 0) read.ok = false;
        } else if (read.programFile.isEmpty()) {
            read.programFile = arg;
        }
    }
    return read;
}

} // namespace

int WindowCommand(int argc, char** argv) {
    const WindowArguments arguments = ReadWindowArguments(argc, argv);
    if (!arguments.ok) {
        std::fprintf(stderr, "Trovela: --zoom erwartet eine Zahl von %d bis %d (Prozent)\n",
                     kZoomMinimum, kZoomMaximum);
        return 2;
    }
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
    TForm1 window(arguments.programFile, nullptr, PageBuild::AfterFirstPaint);
    window.Scale->SetZoomPercent(arguments.zoomPercent ? arguments.zoomPercent : LoadZoomPercent());
    // The task bar learns the icon a moment later; the window does not wait for its decoding.
    AfterFirstPaint(&window, SetApplicationIcon);
    window.show();
    return application.exec();
}

} // namespace app
