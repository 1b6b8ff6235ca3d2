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

// Names a control that shows a changing text, a number or a reading, by what it shows with
// what that is ("Wert der digitalen Eingänge: 12"; what alone while it shows nothing): a fixed
// name would hide the text from a screen reader, which speaks the name. Set only when it
// changes, as each change is told to the reader.
void NameWithShownText(QWidget* control, const QString& what, const QString& shown);

} // namespace ui
