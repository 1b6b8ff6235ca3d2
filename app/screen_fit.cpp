#include "screen_fit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace app {
namespace {

// Room for a title bar and frame before the window manager has said how large they are.
const QMargins kFrameAllowance(4, 32, 4, 4);

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame == client) return kFrameAllowance;
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

void FitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameMargins(window);
    const QSize most = room.size().shrunkBy(frame);
    const QSize size(std::min(window->width(), most.width()),
                     std::min(window->height(), most.height()));
    if (size != window->size()) window->resize(size);
    const QSize outer = size.grownBy(frame);
    // move() places the frame's top-left corner.
    const int x = room.left() + std::max(0, (room.width() - outer.width()) / 2);
    const int y = room.top() + std::max(0, (room.height() - outer.height()) / 2);
    window->move(x, y);
}

} // namespace app
