#include "window_scale.h"

#include "indicator_style.h"
#include "io_page.h"
#include "screen_fit.h"
#include "zoom_settings.h"

#include "controls/anal.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr int kZoomStep = 25;
// The font a widget had of its own at 100 %.
const char* const kOwnFont = "trovelaOwnFont";

int Pixels(int base, double factor) {
    return std::max(1, static_cast<int>(std::lround(base * factor)));
}

void SetPixelSize(QWidget* widget, int pixels) {
    // An equal font set again still relays out the widget and everything in it.
    if (widget->font().pixelSize() == pixels) return;
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

QFont Zoomed(QFont font, double zoom) {
    if (font.pixelSize() > 0)
        font.setPixelSize(Pixels(font.pixelSize(), zoom));
    else
        font.setPointSizeF(font.pointSizeF() * zoom);
    return font;
}

// The dialogs, menus and tool tips of the window take the application's font: zoomed too.
void ZoomApplicationFont(double zoom) {
    QVariant base = qApp->property(kOwnFont);
    if (!base.isValid()) {
        base = QApplication::font();
        qApp->setProperty(kOwnFont, base);
        IndicatorStyle::SetBasePixels(qApp, QFontInfo(QApplication::font()).pixelSize());
    }
    // At 100 % the very font the application had: one set anew, even an equal one, is
    // resolved afresh by every widget.
    const QFont font = zoom == 1.0 ? base.value<QFont>() : Zoomed(base.value<QFont>(), zoom);
    if (!QApplication::font().isCopyOf(font) && QApplication::font() != font)
        QApplication::setFont(font);
}

QAction* ZoomAction(QMainWindow* window, const char* name, const QList<QKeySequence>& keys) {
    auto* action = new QAction(QString::fromUtf8(name), window);
    action->setShortcuts(keys);
    window->addAction(action);
    return action;
}

} // namespace

WindowScale::WindowScale(QMainWindow* window, IoPage* io, QStatusBar* status, QWidget* tabs,
                         QSize defaultSize)
    : QObject(window), window_(window), io_(io), status_(status), tabs_(tabs),
      defaultSize_(defaultSize), zoomedSize_(defaultSize),
      basePixels_(std::max(1, window->font().pixelSize())) {
    connect(ZoomAction(window, "Vergrößern",
                       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)}),
            &QAction::triggered, this, &WindowScale::ZoomIn);
    connect(ZoomAction(window, "Verkleinern",
                       {QKeySequence(QKeySequence::ZoomOut),
                        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)}),
            &QAction::triggered, this, &WindowScale::ZoomOut);
    connect(ZoomAction(window, "Originalgröße",
                       {QKeySequence(Qt::CTRL | Qt::Key_0),
                        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)}),
            &QAction::triggered, this, &WindowScale::ZoomReset);
    window->installEventFilter(this);
    // Check boxes, radio buttons and icons grow with the fonts of their rows.
    IndicatorStyle::SetBasePixels(window, basePixels_);
    ZoomApplicationFont(1.0);
}

void WindowScale::SetZoomPercent(int percent) {
    percent = std::clamp(percent, kZoomMinimum, kZoomMaximum);
    if (percent == percent_) return;
    percent_ = percent;
    const double zoom = percent_ / 100.0;
    SetPixelSize(window_, Pixels(basePixels_, zoom));
    ZoomApplicationFont(zoom);
    ScaleOwnFonts();
    if (window_->windowState() == Qt::WindowNoState) {
        // The window follows the zoom until the user gives it a size of their own; from then
        // on it keeps that size, growing only where the zoomed page needs more.
        if (window_->size() != zoomedSize_) followsZoom_ = false;
        const QSize zoomed = defaultSize_ * zoom;
        window_->resize(followsZoom_ ? zoomed : window_->size().expandedTo(zoomed));
        FitOnScreen(window_);
        zoomedSize_ = window_->size();
    }
    FollowRoom();
}

void WindowScale::ScaleOwnFonts() {
    const double zoom = percent_ / 100.0;
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        // The rows that grow with the room are set from there; a meter draws its texts to the
        // size of its face, which grows with the window.
        if (!w->testAttribute(Qt::WA_SetFont) || w == io_ || w == status_ || w == tabs_ ||
            qobject_cast<TAnal*>(w))
            continue;
        QVariant base = w->property(kOwnFont);
        if (!base.isValid()) {
            base = w->font();
            w->setProperty(kOwnFont, base);
        }
        const QFont font = Zoomed(base.value<QFont>(), zoom);
        if (w->font() != font) w->setFont(font);
    }
}

void WindowScale::Step(int percent) {
    SetZoomPercent(percent);
    SaveZoomPercent(percent_);
}

void WindowScale::ZoomIn() {
    Step(percent_ + kZoomStep);
}
void WindowScale::ZoomOut() {
    Step(percent_ - kZoomStep);
}
void WindowScale::ZoomReset() {
    Step(kZoomMinimum);
}

bool WindowScale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize) FollowRoom();
    return QObject::eventFilter(watched, event);
}

void WindowScale::FollowRoom() {
    const double room = std::min(static_cast<double>(window_->width()) / defaultSize_.width(),
                                 static_cast<double>(window_->height()) / defaultSize_.height());
    // Steps of a twentieth: a window dragged a pixel wider does not lay the page out again.
    const double growth = std::max(percent_ / 100.0, std::floor(room * 20.0) / 20.0);
    if (growth == growth_) return;
    growth_ = growth;
    SetPixelSize(io_, Pixels(basePixels_, growth_));
    SetPixelSize(status_, Pixels(basePixels_, growth_));
    SetPixelSize(tabs_, Pixels(basePixels_, growth_));
    io_->SetGrowth(growth_);
}

} // namespace app
