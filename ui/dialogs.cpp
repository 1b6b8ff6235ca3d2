/*
 * Answers file and message questions with modal Qt windows, parented to whichever window is active
 * at the time of the call. Callers get the object from CurrentDialogs(): the one set through
 * SetDialogs(), or else a single shared Qt instance. Opening and saving both go through Run(),
 * which keeps the last accepted paths in that instance, so they last as long as the program runs.
 */
#include "dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {
namespace {

class QtDialogs : public Dialogs {
public:
    std::optional<QString> SavePath(const FileRequest& request) override {
        return Run(request, QFileDialog::AcceptSave);
    }
    std::optional<QString> OpenPath(const FileRequest& request) override {
        return Run(request, QFileDialog::AcceptOpen);
    }
    std::optional<QString> Directory(const QString& title, const QString& start) override {
        const QString path =
            QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start);
        // Qt reports a cancelled folder dialog as an empty string, which becomes nullopt here.
        if (path.isEmpty()) return std::nullopt;
        return path;
    }
    bool Confirm(const QString& title, const QString& text) override {
        return QMessageBox::warning(QApplication::activeWindow(), title, text,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }
    void Information(const QString& title, const QString& text) override {
        QMessageBox::information(QApplication::activeWindow(), title, text);
    }
    void Warning(const QString& title, const QString& text) override {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    }
    SaveChoice AskSaveChanges(const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, title, text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        QApplication::activeWindow());
        // Named here, so the buttons speak German whether or not Qt's translations are there.
        box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        box.setDefaultButton(QMessageBox::Save);
        // Escape and closing the window count as Cancel, so they end in the default branch below
        // and nothing is saved or discarded.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
        }
    }

private:
    // Each kind remembers the last path chosen in it; the two are not synchronised.
    std::optional<QString> Run(const FileRequest& request, QFileDialog::AcceptMode mode) {
        // A reference, so the assignment at the end updates the member for this mode: saving never
        // changes what the next open dialog proposes.
        QString& last = mode == QFileDialog::AcceptSave ? lastSave_ : lastOpen_;
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Replacing an existing file is asked first by the dialog itself (ConfirmOverwrite is
        // Qt's default): a Return on the name it proposes must not destroy another program.
        if (last.isEmpty() && !request.startFolder.isEmpty())
            dialog.setDirectory(request.startFolder);
        // A remembered path beats the caller's proposal: after a save to /a/x.tvp, a request with
        // initialPath "new.tvp" still proposes /a/x.tvp. startFolder is likewise used only until
        // the first accepted choice.
        const QString proposed = last.isEmpty() ? request.initialPath : last;
        if (!proposed.isEmpty()) dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Reached only after acceptance, so cancelling keeps the earlier path.
        last = dialog.selectedFiles().first();
        return last;
    }

    QString lastSave_;
    QString lastOpen_;
};

// Not owned: whoever installs an object must keep it alive until it is replaced or reset with
// nullptr.
Dialogs* installed = nullptr;

} // namespace

Dialogs& CurrentDialogs() {
    if (installed) return *installed;
    // Created on the first call that finds nothing installed; installing another object later
    // leaves it and its remembered paths intact.
    static QtDialogs qt;
    return qt;
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

} // namespace ui
