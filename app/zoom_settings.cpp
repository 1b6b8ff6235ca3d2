/*
 * Keeps one zoom percentage in an INI file; loading and parsing typed text share a range test,
 * while saving stores its argument unchecked.
 */
#include "zoom_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace app {
namespace {

const char* const kZoomKey = "Fenster/Zoom";

bool InRange(int percent) {
    return percent >= kZoomMinimum && percent <= kZoomMaximum;
}

} // namespace

QString ZoomSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/trovela/fenster.ini");
}

int LoadZoomPercent() {
    const QSettings settings(ZoomSettingsPath(), QSettings::IniFormat);
    bool ok = false;
    const int percent = settings.value(kZoomKey).toInt(&ok);
    return ok && InRange(percent) ? percent : kZoomMinimum;
}

void SaveZoomPercent(int percent) {
    QSettings settings(ZoomSettingsPath(), QSettings::IniFormat);
    // The change reaches the file at the latest when settings is destroyed on return.
    settings.setValue(kZoomKey, percent);
}

int ParseZoomPercent(const QString& text) {
    QString number = text.trimmed();
    // Only one sign is dropped: "150%" gives 150, but "150%%" fails toInt and returns 0.
    if (number.endsWith(QLatin1Char('%'))) number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok);
    return ok && InRange(percent) ? percent : 0;
}

} // namespace app
