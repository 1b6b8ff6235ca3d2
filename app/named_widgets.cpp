/*
 * Small builders and text helpers for controls; the given parent owns each widget they create.
 */
#include "named_widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLocale>

namespace app {

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFrame* NamedPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QCheckBox* NamedCheckBox(const char* name, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// Only the low byte counts: 10 gives 0x0A, 256 gives 0x00 and -1 gives 0xFF. Upper-casing covers
// just the digits, so the x stays small.
QString HexHint(int value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString Volts(double volts) {
    return QLocale().toString(volts, 'f', 2);
}

// Suits labels refreshed on every poll with mostly equal text.
void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

} // namespace app
