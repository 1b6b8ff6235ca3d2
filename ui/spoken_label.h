#pragma once
// A name for a control that a screen reader on Linux takes from a label: Qt gives a picker the
// picker's value as its name there and leaves the name to the label whose buddy the picker is.
// For a picker without a visible label of its own, an invisible label beside it carries the
// name.
#include <QString>

class QWidget;

namespace ui {

// Gives control an invisible buddy label with the text name (the control's accessible name is
// set too, for the platforms that read that).
void NameBySpokenLabel(QWidget* control, const QString& name);

} // namespace ui
