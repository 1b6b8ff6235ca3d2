#include "tab_rows.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

namespace editor {

namespace {

constexpr int kGap = 2;

// A caption button as a screen reader should meet it: one tab of a row of page tabs, selected
// while its page is shown.
class PageTabAccessible : public QAccessibleWidget {
public:
    explicit PageTabAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QString(Button()->text()).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = Button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) Button()->click();
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* PageTabFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QToolButton") || !object->isWidgetType()) return nullptr;
    if (!qobject_cast<TabRows*>(object->parent())) return nullptr;
    return new PageTabAccessible(static_cast<QAbstractButton*>(object));
}

} // namespace

TabRows::TabRows(QTabWidget* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs) {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(PageTabFactory); });
    setObjectName(tabs->objectName() + "Rows");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int i = 0; i < tabs->count(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(tabs->tabText(i));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setToolTip(tabs->tabToolTip(i));
        connect(button, &QToolButton::clicked, tabs, [tabs, i] { tabs->setCurrentIndex(i); });
        button->installEventFilter(this);
        buttons_.push_back(button);
    }
    tabs->tabBar()->hide();
    // The tab widget would hand the focus to its hidden bar, and Tab would stop there.
    tabs->setFocusPolicy(Qt::NoFocus);
    connect(tabs, &QTabWidget::currentChanged, this, &TabRows::ShowCurrent);
    ShowCurrent(tabs->currentIndex());
}

// Tab enters the captions at the page that is shown, as it enters a group of radio buttons at
// the checked one; from there the arrow keys switch pages at once.
bool TabRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const int current = tabs_->currentIndex();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && current >= 0 &&
            watched != buttons_[static_cast<std::size_t>(current)])
            buttons_[static_cast<std::size_t>(current)]->setFocus(reason);
    }
    return QWidget::eventFilter(watched, event);
}

// Only the button of the page shown is in the Tab chain, so that Tab lands on it directly (a
// screen reader would otherwise announce the button Tab met first); the others keep click
// focus and the arrow keys.
void TabRows::ShowCurrent(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFocusPolicy(static_cast<int>(i) == index ? Qt::StrongFocus
                                                                 : Qt::ClickFocus);
    QAbstractButton* current = buttons_[static_cast<std::size_t>(index)];
    current->setChecked(true);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(current, changed);
        QAccessible::updateAccessibility(&event);
    }
}

int TabRows::Arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QAbstractButton* button : buttons_) {
        const QSize size = button->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        if (place) button->setGeometry(x, y, size.width(), size.height());
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

// The height follows the width: the rows that the width needs. The first layout sees one row
// (the captions side by side); the resize that gives the width asks for more where needed.
QSize TabRows::sizeHint() const {
    int width = 0;
    for (QAbstractButton* button : buttons_)
        width += button->sizeHint().width() + kGap;
    return {width, rowsHeight_ > 0 ? rowsHeight_ : Arrange(width, false)};
}

QSize TabRows::minimumSizeHint() const {
    int widest = 0;
    for (QAbstractButton* button : buttons_)
        widest = std::max(widest, button->sizeHint().width());
    return {widest, sizeHint().height()};
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int needed = Arrange(width(), true);
    if (needed != rowsHeight_) {
        rowsHeight_ = needed;
        updateGeometry();
    }
}

QWidget* WithTabRows(QTabWidget* tabs, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rows = new TabRows(tabs, box);
    column->addWidget(rows);
    // The pages were made before their captions; Tab should meet the captions first.
    std::vector<QWidget*> content;
    for (QWidget* w = tabs->nextInFocusChain(); w != tabs; w = w->nextInFocusChain())
        if (tabs->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) content.push_back(w);
    QWidget* previous = rows->findChildren<QToolButton*>().last();
    for (QWidget* w : content) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    tabs->setParent(box);
    column->addWidget(tabs, 1);
    return box;
}

} // namespace editor
