#pragma once
// The keyboard and mouse as the main window's Qt events deliver them. The
// window feeds every mouse and key event of its widget here, after its own
// handler of that event; each mouse event becomes one report (the button
// bytes after the event, the pointer's movement since the previous report,
// the wheel turn) handed to the attached mouse devices, each key event
// updates the key bytes and notifies the attached keyboard devices.
//
// Confinement: while a rectangle is set the widget grabs the mouse and,
// after each motion, the pointer is warped back to the rectangle's centre;
// the motion's delta is taken first and the warp's own motion event is
// dropped, so movement keeps counting however far the hand goes. Until the
// confinement's first warp lands, events still reporting the pointer's old
// place were queued before it and move nothing, so a confinement begun by a
// press does not count the jump to the centre.
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace platform {

// One mouse report: x and y movement in pixels (+ right, + towards the
// user), the wheel's angle delta (120 a notch, + away from the user) and the
// four button bytes (128 pressed, 0 released).
struct MouseReport {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t dz = 0;
    std::array<uint8_t, 4> buttons{};
};

// What listens to the window: the devices of direct_input.h.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void MouseReported(const MouseReport& report) = 0;
    virtual void KeysChanged() = 0;
};

class InputWindow {
public:
    // widget: the window's drawing area (grabbed while confined); may be null
    // in tests that feed reports directly.
    explicit InputWindow(QWidget* widget = nullptr);
    ~InputWindow();
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    QWidget* Widget() const { return widget_; }

    // The widget's Qt events.
    void MousePress(const QMouseEvent& e);
    void MouseRelease(const QMouseEvent& e);
    void MouseMove(const QMouseEvent& e);
    void Wheel(const QWheelEvent& e);
    void KeyPress(const QKeyEvent& e);
    void KeyRelease(const QKeyEvent& e);

    // Confines the pointer to rect (global screen pixels); nullptr or an
    // empty rectangle releases it.
    void ClipCursor(const QRect* rect);
    bool Confined() const { return confined_; }
    // Where the confined pointer is held (screen pixels).
    QPoint ClipCentre() const { return clip_.center(); }

    // The pointer moved to global (screen pixels) with these buttons: one
    // report of the movement since the previous report. Used by the events
    // above and by tests.
    void PointerAt(const QPoint& global, Qt::MouseButtons buttons);
    // A wheel turn of angleDelta (120 a notch) at the current position.
    void WheelTurn(int32_t angleDelta, Qt::MouseButtons buttons);
    // Key code (0..255) goes down or up.
    void SetKey(uint8_t code, bool down);

    // One byte per key code, high bit set while the key is down.
    const std::array<uint8_t, 256>& KeyBytes() const { return keys_; }

    // A handle that lives as long as this window: devices hold it weakly,
    // so one that outlives the window never calls into it.
    std::weak_ptr<InputWindow*> Handle() const { return self_; }

    void Attach(InputListener* listener);
    void Detach(InputListener* listener);
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    void Report(const MouseReport& report);
    static std::array<uint8_t, 4> ButtonBytes(Qt::MouseButtons buttons);

    std::shared_ptr<InputWindow*> self_ = std::make_shared<InputWindow*>(this);
    QPointer<QWidget> widget_;
    std::vector<InputListener*> listeners_;
    std::array<uint8_t, 256> keys_{};
    QPoint last_;
    bool haveLast_ = false;
    bool confined_ = false;
    QRect clip_;
    // A warp to the centre is on its way: its motion event is not a movement.
    bool warpPending_ = false;
    // The confinement's first warp is on its way from preWarp_, where the
    // pointer stood: events still reporting that place were queued before
    // it and move nothing.
    bool clipWarpPending_ = false;
    QPoint preWarp_;
    // The button bytes of the latest report.
    std::array<uint8_t, 4> lastButtons_{};
};

}  // namespace platform
