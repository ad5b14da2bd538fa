// The main window's keyboard and mouse: the input control on the drawing
// area, the window's own mouse handlers, the cursor's confinement.
#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include "input/aim_by_mouse.h"
#include "rules/shot_control_state.h"
#include "input/window_mouse.h"
#include "platform/gfx/drawing_area.h"
#include "platform/input/key_codes.h"
#include "shell/holder.h"
#include "shell/holder_aim.h"
#include "shell/holder_keys.h"

namespace {

int16_t ButtonMask(Qt::MouseButtons b) {
    int16_t mask = 0;
    if (b & Qt::LeftButton) mask |= 1;
    if (b & Qt::RightButton) mask |= 2;
    if (b & Qt::MiddleButton) mask |= 4;
    return mask;
}

}  // namespace

void Holder::BuildInput() {
    inputWindow_ = std::make_unique<platform::InputWindow>(area_);
    area_->setMouseTracking(true);
    area_->installEventFilter(this);
    connect(&dinput_, &Dinput::MouseChange, this, [this] { Dinput_MouseChange(dinput_); });
    aim_ = std::make_unique<HolderAim>(*this);
    InstallHolderAim(aim_.get());
    InstallKeyPreview(*this);
    // A press on the compose box is a click on the chat view (see
    // ComposeBox_MouseDown); its pane takes presses on its viewport.
    if (auto* compose = qobject_cast<QAbstractScrollArea*>(chatPanel.compose))
        compose->viewport()->installEventFilter(this);
}

void Holder::RemoveInput() {
    if (aim_ && &ViewsUnderPointer() == aim_.get()) InstallHolderAim(nullptr);
    dinput_.shutdown();
}

void Holder::InputShutdown() { dinput_.shutdown(); }

void Holder::InitInput(platform::DirectX8& dx8) {
    if (inputWindow_) dinput_.init(dx8, inputWindow_.get());
}

bool Holder::DrawingAreaMouse(QEvent* event) {
    if (!inputWindow_) return false;
    switch (event->type()) {
        // The input control hears a button before the window does, as the
        // device itself would: the window's handler may let events run
        // (a help line does), and a release already queued must not reach
        // the control ahead of its own press.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPointF p = e->position();
            heldButtons_ |= e->button();
            inputWindow_->MousePress(*e);
            Form_MouseDown(ButtonMask(e->button()), platform::ShiftFromModifiers(e->modifiers()), static_cast<float>(p.x()),
                           static_cast<float>(p.y()));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPointF p = e->position();
            heldButtons_ &= ~e->button();
            inputWindow_->MouseRelease(*e);
            Form_MouseUp(ButtonMask(e->button()), platform::ShiftFromModifiers(e->modifiers()), static_cast<float>(p.x()),
                         static_cast<float>(p.y()));
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPointF p = e->position();
            Form_MouseMove(ButtonMask(e->buttons()), platform::ShiftFromModifiers(e->modifiers()), static_cast<float>(p.x()),
                           static_cast<float>(p.y()));
            if (inputWindow_->Confined() && (e->buttons() & heldButtons_) != heldButtons_) {
                // A button ends by its own release: the confinement's warp
                // may come with a pointer state that does not show it yet.
                const QMouseEvent held(e->type(), e->position(), e->globalPosition(), e->button(),
                                       e->buttons() | heldButtons_, e->modifiers());
                inputWindow_->MouseMove(held);
            } else {
                inputWindow_->MouseMove(*e);
            }
            return true;
        }
        case QEvent::Wheel:
            inputWindow_->Wheel(*static_cast<QWheelEvent*>(event));
            return true;
        default:
            return false;
    }
}

// The text box's keys reach the input control through the event filter.
void Holder::keyPressEvent(QKeyEvent* event) {
    QMainWindow::keyPressEvent(event);
    if (inputWindow_ && !textbox->hasFocus()) inputWindow_->KeyPress(*event);
}

void Holder::keyReleaseEvent(QKeyEvent* event) {
    QMainWindow::keyReleaseEvent(event);
    if (inputWindow_ && !textbox->hasFocus()) inputWindow_->KeyRelease(*event);
}

void Holder::ClipCursor(const RECT* rect) {
    if (!inputWindow_) return;
    if (!rect) {
        inputWindow_->ClipCursor(nullptr);
        return;
    }
    const QRect r(QPoint(rect->Left, rect->Top), QPoint(rect->Right - 1, rect->Bottom - 1));
    inputWindow_->ClipCursor(&r);
}

bool Holder::CueLineClear() const { return ShotControl().CueSideClear; }

void Holder::SetWheelOffset(float v) { ShotControl().WheelOffset = v; }

void Holder::SetPickingCueBallAt(float seconds) { ShotControl().SetPickingCueBallAt = seconds; }
