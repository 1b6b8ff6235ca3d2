/*
 * Answers a screen reader's queries from the meter's getters at the moment of each call, keeping
 * no copy of the reading that could go stale. The press action runs the meter's own OnClick
 * handler.
 */
#include "controls/anal_accessible.h"

#include "controls/anal.h"

#include "controls/accessible_face.h"

#include <QAccessibleWidget>

namespace controls {
namespace {

class AnalAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AnalAccessible(TAnal* meter) : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) return Meter()->ReadingText();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast to the second base must come before the conversion to void*, because Qt turns
        // the pointer straight back into that interface; a plain this would address the wrong
        // subobject.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A click switches the range; that is the meter's one action.
    QStringList actionNames() const override { return {pressAction()}; }
    // A meter without a handler ignores the press, as calling an empty std::function throws.
    void doAction(const QString& name) override {
        if (name == pressAction() && Meter()->OnClick) Meter()->OnClick(Meter());
    }

    QVariant currentValue() const override { return Meter()->Value(); }
    void setCurrentValue(const QVariant&) override {} // shows, never sets
    QVariant maximumValue() const override { return Meter()->Max(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The unchecked cast holds because the constructor accepts only a TAnal.
    TAnal* Meter() const { return static_cast<TAnal*>(widget()); }
};

} // namespace

void InstallAnalAccessible() {
    controls::InstallAccessibleFace<AnalAccessible, TAnal>();
}

} // namespace controls
