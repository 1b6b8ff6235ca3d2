#include "after_first_paint.h"
#include "cli_commands.h"
#include "desktop_identity.h"
#include "german_qt_texts.h"
#include "main_window.h"

#include <QApplication>
#include <clocale>

namespace app {

int WindowCommand(int argc, char** argv) {
    QApplication application(argc, argv);
    SetDesktopFileName();
    // Program output and exported data must not follow the user's decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    InstallGermanQtTexts(application);
    const QString programFile = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    TForm1 window(programFile);
    // The task bar learns the icon a moment later; the window does not wait for its decoding.
    AfterFirstPaint(&window, SetApplicationIcon);
    window.show();
    return application.exec();
}

} // namespace app
