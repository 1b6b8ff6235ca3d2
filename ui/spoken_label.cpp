#include "ui/spoken_label.h"

#include <QLabel>
#include <QWidget>

namespace ui {

void NameBySpokenLabel(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // A sibling: Qt looks for the labels of a control among the children of its parent.
    auto* label =
        new QLabel(QString(name).replace('&', QStringLiteral("&&")), control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Name"));
    label->setBuddy(control);
    label->hide();
}

void NameWithShownText(QWidget* control, const QString& what, const QString& shown) {
    const QString name = shown.isEmpty() ? what : what + QStringLiteral(": ") + shown;
    if (control->accessibleName() != name) control->setAccessibleName(name);
}

} // namespace ui
