/*
 * Replaces the animation of a busy progress bar with a block moved by a timer. Show and hide
 * events of the bar start and stop the timer, each timeout advances the phase and requests a
 * repaint, and the drawing code turns the phase into a position. The style must be installed
 * before the bar is shown, since the show event is what starts the timer.
 */
#include "busy_bar_pace.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

namespace app {
namespace {

// The block is a quarter of the bar wide and crosses it in this many steps.
constexpr int kStepsPerPass = 12;

} // namespace

// The proxy takes ownership of its base style, so it gets a fresh instance by name instead of the
// application's own style object.
BusyBarPace::BusyBarPace(QProgressBar* bar, int intervalMs)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), bar_(bar),
      timer_(new QTimer(this)) {
    // QWidget::setStyle does not take ownership; the parent link is what deletes this style with
    // the bar.
    setParent(bar);
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &BusyBarPace::Step);
    bar->setStyle(this);
    bar->installEventFilter(this);
}

bool BusyBarPace::Busy() const {
    return bar_->minimum() == bar_->maximum();
}

bool BusyBarPace::Moving() const {
    return timer_->isActive();
}

void BusyBarPace::Step() {
    if (!Busy()) return;
    ++phase_;
    bar_->update();
}

bool BusyBarPace::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) timer_->start();
    if (event->type() == QEvent::Hide) timer_->stop();
    // The filter just watches; the bar still has to handle its own show and hide.
    return false;
}

void BusyBarPace::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    const bool busy = bar && bar->minimum == bar->maximum;
    if (!busy || (element != CE_ProgressBar && element != CE_ProgressBarContents)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_ProgressBar) {
        // The groove as the desktop style draws it; the contents are ours.
        QStyleOptionProgressBar groove = *bar;
        groove.rect = subElementRect(SE_ProgressBarGroove, bar, widget);
        QProxyStyle::drawControl(CE_ProgressBarGroove, &groove, painter, widget);
        QStyleOptionProgressBar contents = *bar;
        contents.rect = subElementRect(SE_ProgressBarContents, bar, widget);
        // Calls this override again, not the base style, so that the contents reach the block
        // drawing below.
        drawControl(CE_ProgressBarContents, &contents, painter, widget);
        return;
    }
    const QRect room = option->rect.adjusted(1, 1, -1, -1);
    const int block = std::max(4, room.width() / 4);
    const int travel = room.width() + block;
    // The block starts hidden left of the room and wraps after twelve steps. With a room 100 wide,
    // block is 25 and travel 125: phase 0 gives left - 25, phase 6 left + 37, phase 11 left + 89,
    // and phase 12 starts over.
    const int x = room.left() - block + (phase_ % kStepsPerPass) * travel / kStepsPerPass;
    painter->save();
    painter->setClipRect(room);
    painter->fillRect(QRect(x, room.top(), block, room.height()),
                      option->palette.color(QPalette::Highlight));
    painter->restore();
}

} // namespace app
