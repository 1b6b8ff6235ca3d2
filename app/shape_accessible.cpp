#include "shape_accessible.h"

#include "shape_widget.h"

#include "controls/accessible_face.h"

#include <QAccessibleWidget>

namespace app {
namespace {

class ShapeAccessible : public QAccessibleWidget {
public:
    explicit ShapeAccessible(ShapeWidget* shape) : QAccessibleWidget(shape) {}

    // A lamp is a check box, read-only while it only shows its input. A switch too: Qt's bridge
    // to the Linux screen readers has no toggle-button role and tells a checkable button as a
    // plain push button, while a check box is read with its state. A bar is a mere graphic.
    QAccessible::Role role() const override {
        return IsLamp() ? QAccessible::CheckBox : QAccessible::Graphic;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!IsLamp()) return s;
        s.checkable = true;
        s.checked = Shape()->Lit();
        // A plain lamp only shows its input.
        s.readOnly = !Shape()->Clickable();
        return s;
    }

    QStringList actionNames() const override {
        if (!Shape()->Clickable()) return QAccessibleWidget::actionNames();
        return {toggleAction(), pressAction()};
    }
    void doAction(const QString& name) override {
        if (Shape()->Clickable() && (name == toggleAction() || name == pressAction()))
            emit Shape()->Clicked();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ShapeWidget* Shape() const { return static_cast<ShapeWidget*>(widget()); }
    bool IsLamp() const { return Shape()->Shape() == ShapeWidget::Form::Circle; }
};

} // namespace

void InstallShapeAccessible() {
    controls::InstallAccessibleFace<ShapeAccessible, ShapeWidget>();
}

} // namespace app
