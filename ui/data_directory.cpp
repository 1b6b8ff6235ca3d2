/*
 * Joins a relative path fixed at compile time to the executable's folder, folds any ".."
 * textually, and checks the disk on each call.
 */
#include "data_directory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

QString ExamplesDirectoryBeside(const QString& binDirectory) {
    const QString path =
        QDir::cleanPath(binDirectory + QStringLiteral("/" TROVELA_DATA_FROM_BIN "/examples"));
    return QFileInfo(path).isDir() ? path : QString();
}

QString ExamplesDirectory() {
    return ExamplesDirectoryBeside(QCoreApplication::applicationDirPath());
}

} // namespace ui
