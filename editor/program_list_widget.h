#pragma once
// The program list ListBox1p: fixed-pitch, multiple selection, and key releases reported.
#include <QListWidget>
#include <QSet>

namespace editor {

class ProgramListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ProgramListWidget(QWidget* parent = nullptr);

signals:
    // A key released whose press reached the list. A press taken by a menu shortcut (F5 of
    // "START/STOP") thus does not act a second time on its release, and a held key acts once.
    // Keys are followed each on its own: F5 pressed and released while Delete is held still
    // leaves the release of Delete to act.
    void KeyUp(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A release that happens elsewhere never reaches the list.
    void focusOutEvent(QFocusEvent* event) override;

private:
    QSet<int> pressed_;
};

} // namespace editor
