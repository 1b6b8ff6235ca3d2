#pragma once
// Every file dialog and message box of the window goes through this interface, so tests can
// script the answers instead of blocking on a modal window.
#include <QString>
#include <optional>

namespace ui {

struct FileRequest {
    QString title;
    QString filter;        // "Programme (*.tvp);;Arduino-Dateien (*.hex)"
    QString defaultSuffix; // added when the user types a name without one, e.g. "tvp"
    QString initialPath;   // file name, path or folder proposed first; may be empty
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // nullopt when the user cancels.
    virtual std::optional<QString> SavePath(const FileRequest& request) = 0;
    virtual std::optional<QString> OpenPath(const FileRequest& request) = 0;
    virtual std::optional<QString> Directory(const QString& title, const QString& start) = 0;
    // A warning with OK and Cancel; true for OK.
    virtual bool Confirm(const QString& title, const QString& text) = 0;
    // A message box with OK only.
    virtual void Information(const QString& title, const QString& text) = 0;
};

// The dialogs in use: Qt's unless a test installed others (nullptr restores Qt's).
Dialogs& CurrentDialogs();
void SetDialogs(Dialogs* dialogs);

} // namespace ui
