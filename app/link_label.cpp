#include "link_label.h"

#include "controls/accessible_face.h"
#include "controls/focus_frame.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace app {
namespace {

class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) emit static_cast<LinkLabel*>(widget())->Activated();
    }
};

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    controls::InstallAccessibleFace<LinkAccessible, LinkLabel>();
    setFocusPolicy(Qt::StrongFocus);
}

// Round the text, as a browser frames a focused link.
void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(
        QPen(palette().color(QPalette::Highlight), controls::FocusPenWidth(*this), Qt::DotLine));
    QRect text = fontMetrics().boundingRect(this->text());
    text.moveCenter(QPoint(width() / 2, 0));
    text.moveTop(contentsRect().top());
    p.drawRect(text.adjusted(-3, -1, 2, 1).intersected(rect().adjusted(0, 0, -1, -1)));
}

} // namespace app
