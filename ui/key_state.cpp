/*
 * Keeps both key states in one function-local static: Ctrl is asked for on each call, right Shift
 * is whatever was last stored.
 */
#include "key_state.h"

#include <QGuiApplication>

namespace ui {
namespace {

struct KeyState {
    std::function<bool()> ctrl;
    bool rightShift = false;
};

KeyState& State() {
    static KeyState state;
    return state;
}

} // namespace

bool CtrlKeyDown() {
    if (State().ctrl) return State().ctrl();
    // Asks the window system now rather than using the last event processed.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SetCtrlKeySource(std::function<bool()> source) {
    State().ctrl = std::move(source);
}

bool RightShiftDown() {
    return State().rightShift;
}

void SetRightShiftDown(bool down) {
    State().rightShift = down;
}

} // namespace ui
