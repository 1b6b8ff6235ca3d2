#pragma once
// Registers, once, an accessible face for a widget class: Qt asks the factory for every object
// whose class (or base class) has that name.
#include <QAccessible>
#include <QObject>
#include <QString>
#include <mutex>

namespace controls {

template <typename Face, typename Widget>
void InstallAccessibleFace() {
    static std::once_flag once;
    std::call_once(once, [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                if (object && object->isWidgetType() &&
                    className == QLatin1String(Widget::staticMetaObject.className()))
                    return new Face(static_cast<Widget*>(object));
                return nullptr;
            });
    });
}

} // namespace controls
