#pragma once
// The I/O page's controls carry their names as objectName, so that tests and screen readers
// find them; these build the common kinds in one line each.
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QWidget;

namespace app {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent);
// A sunken panel, as the rows frame their lamps, toggles and meters.
QFrame* NamedPanel(const char* name, QWidget* parent);
QCheckBox* NamedCheckBox(const char* name, const QString& text, QWidget* parent);

// "0x" and two upper-case hex digits, the hint of the value labels.
QString HexHint(int value);
// A voltage for a live label: two decimals with the locale's separator.
QString Volts(double volts);

// Sets the text only when it differs: a label asked to show what it shows would still
// repaint and ask its layout to run again.
void SetTextIfChanged(QLabel* label, const QString& text);

} // namespace app
