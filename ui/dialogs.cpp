/*
 * Answers file and message requests with modal Qt dialogs, or passes them to a replacement held in
 * one process-wide pointer. Callers fetch the current object and call it; open and save requests
 * share one routine that differs by mode and blocks until the user answers. The remembered paths
 * live in the Qt object, so they last only as long as the process.
 */
#include "dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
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

private:
    // Each kind remembers the last path chosen in it; the two are not synchronised.
    std::optional<QString> Run(const FileRequest& request, QFileDialog::AcceptMode mode) {
        // A reference, so the assignment after acceptance updates this mode's member; a cancelled
        // dialog leaves it as it was.
        QString& last = mode == QFileDialog::AcceptSave ? lastSave_ : lastOpen_;
        QFileDialog dialog(QApplication::activeWindow(), request.title);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Saving over an existing program is the normal case; the save replaces it atomically.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The request's path counts only until the first accepted choice: after saving /a/x.tvp,
        // the next save proposes that again even if the request names y.tvp.
        const QString proposed = last.isEmpty() ? request.initialPath : last;
        // A folder proposed (the examples) opens the dialog in it without choosing a file.
        if (QFileInfo(proposed).isDir())
            dialog.setDirectory(proposed);
        else if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        last = dialog.selectedFiles().first();
        return last;
    }

    QString lastSave_;
    QString lastOpen_;
};

// Not owned: whoever installs an object must keep it alive until another one or nullptr is set.
Dialogs* installed = nullptr;

} // namespace

Dialogs& CurrentDialogs() {
    if (installed) return *installed;
    // Built at first use and kept while a replacement is installed, so its remembered paths
    // survive the switch.
    static QtDialogs qt;
    return qt;
}

void SetDialogs(Dialogs* dialogs) {
    installed = dialogs;
}

} // namespace ui
