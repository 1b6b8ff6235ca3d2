/*
 * Sets the desktop entry's name and the window icon, both from kApplicationId.
 */
#include "desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

namespace app {

void SetDesktopFileName() {
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
}

void SetApplicationIcon() {
    QIcon icon;
    // Size 16 gives ":/icons/16x16/apps/org.trovela.Trovela.png"; arg fills both %1.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(kApplicationId));
    QGuiApplication::setWindowIcon(icon);
}

void SetDesktopIdentity() {
    SetDesktopFileName();
    SetApplicationIcon();
}

} // namespace app
