/*
 * Turns Qt mouse and key events into relative mouse reports and a table of key states, and tells
 * the attached listeners of both. Press, release and move events all end in PointerAt, which
 * subtracts the place kept in last_ to get the movement. While the pointer is confined, PointerAt
 * and ClipCursor both warp it to the centre and share last_ and the two pending flags, which must
 * be set before the warp's own motion event is handled.
 */
#include "platform/input/input_window.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "platform/input/key_codes.h"

namespace platform {

InputWindow::InputWindow(QWidget* widget) : widget_(widget) {}

InputWindow::~InputWindow() {
    if (confined_ && widget_) widget_->releaseMouse();
}

std::array<uint8_t, 4> InputWindow::ButtonBytes(Qt::MouseButtons buttons) {
    std::array<uint8_t, 4> b{};
    if (buttons & Qt::LeftButton) b[0] = 128;
    if (buttons & Qt::RightButton) b[1] = 128;
    if (buttons & Qt::MiddleButton) b[2] = 128;
    if (buttons & Qt::XButton1) b[3] = 128;
    return b;
}

void InputWindow::MousePress(const QMouseEvent& e) {
    PointerAt(e.globalPosition().toPoint(), e.buttons());
}

void InputWindow::MouseRelease(const QMouseEvent& e) {
    PointerAt(e.globalPosition().toPoint(), e.buttons());
}

void InputWindow::MouseMove(const QMouseEvent& e) {
    PointerAt(e.globalPosition().toPoint(), e.buttons());
}

void InputWindow::Wheel(const QWheelEvent& e) { WheelTurn(e.angleDelta().y(), e.buttons()); }

void InputWindow::KeyPress(const QKeyEvent& e) {
    // Code 0 stands for a key without a code and is dropped. X11 key code 113, for example, is
    // input code 105 and sets keys_[0xCB].
    if (const uint8_t code = KeyCodeFromNative(e.nativeScanCode())) SetKey(code, true);
}

void InputWindow::KeyRelease(const QKeyEvent& e) {
    // A held key can arrive as repeated release and press pairs; letting these releases through
    // would show the key as up between repeats.
    if (e.isAutoRepeat()) return;
    if (const uint8_t code = KeyCodeFromNative(e.nativeScanCode())) SetKey(code, false);
}

void InputWindow::PointerAt(const QPoint& global, Qt::MouseButtons buttons) {
    const std::array<uint8_t, 4> bytes = ButtonBytes(buttons);
    if (confined_ && warpPending_ && global == clip_.center()) {
        // The warp's own motion: the pointer is where it was put. It moves
        // nothing, but a button pressed or released with it still counts.
        warpPending_ = false;
        clipWarpPending_ = false;
        last_ = global;
        haveLast_ = true;
        if (bytes != lastButtons_) {
            MouseReport r;
            r.buttons = bytes;
            lastButtons_ = bytes;
            Report(r);
        }
        return;
    }
    if (confined_ && clipWarpPending_ && global == preWarp_) {
        // Queued before the confinement's warp (a grab sends one such motion
        // of its own): the pointer has not moved from its old place.
        if (bytes != lastButtons_) {
            MouseReport r;
            r.buttons = bytes;
            lastButtons_ = bytes;
            Report(r);
        }
        return;
    }
    clipWarpPending_ = false;
    MouseReport r;
    // The first position has nothing to be measured from, so its report carries no movement.
    if (haveLast_) {
        r.dx = global.x() - last_.x();
        r.dy = global.y() - last_.y();
    }
    r.buttons = bytes;
    lastButtons_ = bytes;
    last_ = global;
    haveLast_ = true;
    // With the centre at (400, 300), a motion to (405, 298) reports dx 5 and dy -2. last_ then
    // becomes the centre, because the next motion starts from there and not from (405, 298).
    if (confined_ && global != clip_.center()) {
        last_ = clip_.center();
        warpPending_ = true;
        QCursor::setPos(clip_.center());
    }
    Report(r);
}

void InputWindow::WheelTurn(int32_t angleDelta, Qt::MouseButtons buttons) {
    MouseReport r;
    r.dz = angleDelta;
    r.buttons = ButtonBytes(buttons);
    Report(r);
}

void InputWindow::SetKey(uint8_t code, bool down) {
    keys_[code] = down ? 0x80 : 0;
    const std::vector<InputListener*> listeners = listeners_;
    for (InputListener* l : listeners) l->KeysChanged();
}

void InputWindow::ClipCursor(const QRect* rect) {
    if (rect && !rect->isEmpty()) {
        clip_ = *rect;
        if (!confined_ && widget_) widget_->grabMouse();
        confined_ = true;
        warpPending_ = true;
        // If the pointer stood at (100, 100) and the centre is (400, 300), a queued event still at
        // (100, 100) would otherwise count as a movement of -300, -200. The flag stays false when
        // there is no known old place or it already is the centre.
        clipWarpPending_ = haveLast_ && last_ != clip_.center();
        preWarp_ = last_;
        last_ = clip_.center();
        haveLast_ = true;
        QCursor::setPos(clip_.center());
        return;
    }
    if (confined_ && widget_) widget_->releaseMouse();
    confined_ = false;
    warpPending_ = false;
    clipWarpPending_ = false;
}

void InputWindow::Attach(InputListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void InputWindow::Detach(InputListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void InputWindow::Report(const MouseReport& report) {
    // A listener may detach itself (or another) while reacting.
    const std::vector<InputListener*> listeners = listeners_;
    // The loop runs over the copy but checks the live list: a listener detached by an earlier one
    // is skipped, and one attached meanwhile waits for the next report.
    for (InputListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->MouseReported(report);
}

}  // namespace platform
