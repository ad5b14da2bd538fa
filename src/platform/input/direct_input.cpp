/*
 * Turns what an input window reports into states that callers read and events that call them back.
 * A device needs a data format and a window before Acquire attaches it to that window. Reports
 * then arrive in MouseReported or KeysChanged, and Signal has the root look up the event handle
 * and run its callback before returning. Key state is fetched from the window at each read, while
 * mouse movement adds up in the device. Devices keep a plain reference to the root, which must
 * outlive them.
 */
#include "platform/input/direct_input.h"

#include <QInputDevice>
#include <QPointingDevice>

#include "platform/system/program_error.h"

namespace platform {

namespace {

[[noreturn]] void InvalidCall() { RaiseError(QStringLiteral("Invalid procedure call or argument"), 5); }

}  // namespace

DirectInputDevice8::DirectInputDevice8(DirectX8& root, Kind kind) : root_(root), kind_(kind) {}

DirectInputDevice8::~DirectInputDevice8() {
    // Attach was given a bare pointer to this device, so a living window must drop it now.
    if (InputWindow* w = Window()) w->Detach(this);
}

InputWindow* DirectInputDevice8::Window() const {
    const std::shared_ptr<InputWindow*> w = window_.lock();
    return w ? *w : nullptr;
}

void DirectInputDevice8::SetCommonDataFormat(int32_t format) {
    const int32_t wanted = kind_ == Kind::Keyboard ? kFormatKeyboard : kFormatMouse;
    if (format != wanted) InvalidCall();
    format_ = format;
}

void DirectInputDevice8::SetCooperativeLevel(InputWindow* hWnd, int32_t flags) {
    if (!hWnd || flags == 0) InvalidCall();
    // Only detaches from the old window; Acquire does the attaching to the new one.
    if (InputWindow* w = Window(); w && w != hWnd) w->Detach(this);
    window_ = hWnd->Handle();
}

void DirectInputDevice8::SetEventNotification(int32_t EventHandle) {
    // Handle 0 is accepted and turns notification off.
    if (EventHandle != 0 && !root_.EventExists(EventHandle)) InvalidCall();
    event_ = EventHandle;
}

void DirectInputDevice8::Acquire() {
    InputWindow* w = Window();
    if (!w || format_ == 0) InvalidCall();
    // Set before Attach because reports are dropped while it is false.
    acquired_ = true;
    w->Attach(this);
}

void DirectInputDevice8::Unacquire() {
    // Format, window and event are kept, so Acquire alone starts the device again.
    acquired_ = false;
    if (InputWindow* w = Window()) w->Detach(this);
}

void DirectInputDevice8::SetProperty(const QString& name, int32_t value) {
    if (name != QStringLiteral("DIPROP_BUFFERSIZE") || value < 0) InvalidCall();
    bufferSize_ = value;
}

void DirectInputDevice8::RequireReady(Kind kind) const {
    if (kind_ != kind || !acquired_) RaiseError(QStringLiteral("Device not acquired"), 5);
}

void DirectInputDevice8::GetDeviceStateKeyboard(std::array<uint8_t, 256>& state) {
    RequireReady(Kind::Keyboard);
    // A window that is gone holds no key down.
    if (InputWindow* w = Window()) {
        state = w->KeyBytes();
    } else {
        state.fill(0);
    }
}

DIMouseState DirectInputDevice8::GetDeviceStateMouse() {
    RequireReady(Kind::Mouse);
    const DIMouseState s = pending_;
    // Movement is used up by the read but buttons stay: reports of 3 and 5 give lX 8, then 0.
    pending_.lX = pending_.lY = pending_.lZ = 0;
    return s;
}

QString DirectInputDevice8::GetDeviceInfoName() const {
    const QInputDevice* device = kind_ == Kind::Keyboard ? QInputDevice::primaryKeyboard()
                                                         : QPointingDevice::primaryPointingDevice();
    const QString name = device ? device->name() : QString();
    if (!name.isEmpty()) return name;
    return kind_ == Kind::Keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse");
}

void DirectInputDevice8::MouseReported(const MouseReport& report) {
    if (kind_ != Kind::Mouse || !acquired_) return;
    pending_.lX += report.dx;
    pending_.lY += report.dy;
    pending_.lZ += report.dz;
    pending_.buttons = report.buttons;
    // Signalled last, so a callback that reads the state sees this report included.
    Signal();
}

void DirectInputDevice8::KeysChanged() {
    if (kind_ != Kind::Keyboard || !acquired_) return;
    Signal();
}

void DirectInputDevice8::Signal() {
    if (event_ != 0) root_.SignalEvent(event_);
}

std::shared_ptr<DirectInputDevice8> DirectInput8::CreateDevice(const QString& guid) {
    if (guid == QStringLiteral("GUID_SysKeyboard"))
        return std::make_shared<DirectInputDevice8>(root_, DirectInputDevice8::Kind::Keyboard);
    if (guid == QStringLiteral("GUID_SysMouse"))
        return std::make_shared<DirectInputDevice8>(root_, DirectInputDevice8::Kind::Mouse);
    RaiseError(QStringLiteral("Device not registered"), 5);
}

std::shared_ptr<DirectInput8> DirectX8::DirectInputCreate() {
    return std::make_shared<DirectInput8>(*this);
}

int32_t DirectX8::CreateEvent(DirectXEvent8* callback) {
    if (!callback) InvalidCall();
    const int32_t handle = nextHandle_++;
    // The pointer is not owned: the callback object must live until DestroyEvent.
    events_[handle] = callback;
    return handle;
}

void DirectX8::DestroyEvent(int32_t EventHandle) {
    // Destroying a handle twice raises, since the second erase finds nothing.
    if (events_.erase(EventHandle) == 0) InvalidCall();
}

void DirectX8::SignalEvent(int32_t EventHandle) {
    const auto it = events_.find(EventHandle);
    // The iterator is not used after the call, so a callback may destroy its own event.
    if (it != events_.end()) it->second->DirectXEvent8_DXCallback(EventHandle);
}

}  // namespace platform
