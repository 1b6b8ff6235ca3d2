/*
 * Reports a key press once, on its release: the code of a press that is no auto-repeat is stored,
 * and KeyUp goes out only for a release that finds its code stored. Losing the focus empties the
 * store.
 */
#include "program_list_widget.h"

#include "editor/fixed_pitch_font.h"

#include <QKeyEvent>

namespace editor {

ProgramListWidget::ProgramListWidget(QWidget* parent) : QListWidget(parent) {
    setObjectName("ListBox1p");
    setFont(FixedPitchFont());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the list for the statement pages; the arrow keys move between lines.
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("Programm"));
}

void ProgramListWidget::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) pressed_.insert(event->key());
    QListWidget::keyPressEvent(event);
}

void ProgramListWidget::keyReleaseEvent(QKeyEvent* event) {
    QListWidget::keyReleaseEvent(event);
    // remove() returns false for a key that was not stored, so a release without its press ends
    // here.
    if (event->isAutoRepeat() || !pressed_.remove(event->key())) return;
    emit KeyUp(event->key());
}

void ProgramListWidget::focusOutEvent(QFocusEvent* event) {
    pressed_.clear();
    QListWidget::focusOutEvent(event);
}

} // namespace editor
