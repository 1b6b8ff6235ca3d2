#include "shape_accessible.h"

#include "shape_widget.h"

#include "controls/accessible_face.h"

#include <QAccessibleWidget>

namespace app {
namespace {

class ShapeAccessible : public QAccessibleWidget {
public:
    explicit ShapeAccessible(ShapeWidget* shape) : QAccessibleWidget(shape) {}

    QAccessible::Role role() const override {
        return Shape()->Clickable() ? QAccessible::Button : QAccessible::Indicator;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Shape()->Clickable();
        s.checked = Shape()->Lit();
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
};

} // namespace

void InstallShapeAccessible() {
    controls::InstallAccessibleFace<ShapeAccessible, ShapeWidget>();
}

} // namespace app
