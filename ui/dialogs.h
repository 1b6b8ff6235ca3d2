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
    QString initialPath;   // file name or path proposed first; may be empty
    QString startFolder;   // shown first while nothing was chosen in this dialog; may be empty
};

// The answer to "save the changes?" before something that would lose them.
enum class SaveChoice { Save, Discard, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // nullopt when the user cancels. SavePath asks before a chosen file that exists is replaced
    // (the dialog's own question); a "Nein" there keeps the dialog open.
    virtual std::optional<QString> SavePath(const FileRequest& request) = 0;
    virtual std::optional<QString> OpenPath(const FileRequest& request) = 0;
    virtual std::optional<QString> Directory(const QString& title, const QString& start) = 0;
    // A warning with OK and Cancel; true for OK.
    virtual bool Confirm(const QString& title, const QString& text) = 0;
    // A message box with OK only.
    virtual void Information(const QString& title, const QString& text) = 0;
    // The same with the warning icon: something the user asked for went wrong (a file that cannot
    // be read or written).
    virtual void Warning(const QString& title, const QString& text) = 0;
    // A question with "Speichern", "Verwerfen" and "Abbrechen". Dialogs that do not know it
    // answer Cancel, which loses nothing.
    virtual SaveChoice AskSaveChanges(const QString& title, const QString& text) {
        (void)title;
        (void)text;
        return SaveChoice::Cancel;
    }
};

// The dialogs in use: Qt's unless a test installed others (nullptr restores Qt's).
Dialogs& CurrentDialogs();
void SetDialogs(Dialogs* dialogs);

} // namespace ui
