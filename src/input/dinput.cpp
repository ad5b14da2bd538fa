/*
 * Opens the keyboard and mouse through DirectInput and turns their notifications into key states,
 * movement counters and signals. init gives each device a format, a sharing level and an event
 * tied to this object; DirectXEvent8_DXCallback then tells the devices apart by the event handle.
 * GetKeyState reads what the last keyboard report left, so it asks no device.
 */
#include "input/dinput.h"

#include "foundation/log.h"
#include "platform/system/program_error.h"

Dinput::Dinput(QObject* parent) : QObject(parent) {}

Dinput::~Dinput() {
    // The devices stop listening to the window with their objects; the
    // events go with the root object.
    keyboard_.reset();
    mouse_.reset();
}

void Dinput::init(platform::DirectX8& dx8, platform::InputWindow* hWnd) {
    using namespace platform;
    // Locates a failure for the report in the catch block: 65 means the mouse device was created
    // but its format or sharing level was refused.
    int step = 0;
    try {
        step = 10;
        di_ = dx8.DirectInputCreate();
        step = 20;
        keyboard_ = di_->CreateDevice(QStringLiteral("GUID_SysKeyboard"));
        step = 30;
        keyboard_->SetCommonDataFormat(kFormatKeyboard);
        // Non-exclusive and background: other programs keep the device, and input arrives even
        // while the window lacks the focus.
        keyboard_->SetCooperativeLevel(hWnd, kNonExclusive | kBackground);
        step = 40;
        if (keyboardEvent_ != 0) {
            const int32_t old = keyboardEvent_;
            // Cleared before the call, so if DestroyEvent raises an error, a later init does not
            // destroy the same handle twice.
            keyboardEvent_ = 0;
            dx8.DestroyEvent(old);
        }
        keyboardEvent_ = dx8.CreateEvent(this);
        step = 50;
        keyboard_->SetEventNotification(keyboardEvent_);
        step = 60;
        if (mouseEvent_ != 0) {
            const int32_t old = mouseEvent_;
            mouseEvent_ = 0;
            dx8.DestroyEvent(old);
            mouse_.reset();
        }
        mouse_ = di_->CreateDevice(QStringLiteral("GUID_SysMouse"));
        step = 65;
        mouse_->SetCommonDataFormat(kFormatMouse);
        mouse_->SetCooperativeLevel(hWnd, kNonExclusive | kBackground);
        step = 70;
        mouseEvent_ = dx8.CreateEvent(this);
        step = 80;
        mouse_->SetEventNotification(mouseEvent_);
        step = 90;
        CheckPaused();
        step = 100;
        // Format and event must be set by now, since DirectInput refuses to change them on an
        // acquired device. The keyboard's buffer size below precedes its Acquire for the same
        // reason.
        mouse_->Acquire();
        step = 110;
        keyboard_->SetProperty(QStringLiteral("DIPROP_BUFFERSIZE"), 10);
        step = 120;
        keyboard_->Acquire();
        step = 130;
        ReportError(QStringLiteral("INFO: Re-acquired mouse") + mouse_->GetDeviceInfoName() +
                    QStringLiteral("\r\n"));
    } catch (const ProgramError& e) {
        ReportError(e.Description() + QStringLiteral("(") + QString::number(e.Number()) +
                    QStringLiteral(") at ") + QString::number(step) +
                    QStringLiteral(" of Dinput_Init"));
    }
}

bool Dinput::GetKeyState(int32_t KeyCode) const {
    if (KeyCode < 0 || KeyCode > 255) RaiseError(QStringLiteral("Subscript out of range"), 9);
    // DirectInput sets the high bit of a key's byte while the key is down.
    return (KeyStates[static_cast<size_t>(KeyCode)] & 0x80) != 0;
}

void Dinput::DirectXEvent8_DXCallback(int32_t EventHandle) {
    if (EventHandle != mouseEvent_) {
        keyboard_->GetDeviceStateKeyboard(keyBuffer_);
        // Starts at 1, so entry 0 stays 0 and GetKeyState(0) is false.
        for (size_t i = 1; i < 256; ++i) KeyStates[i] = keyBuffer_[i];
        return;
    }
    // An event that arrives after shutdown finds no mouse and is dropped.
    if (!mouse_) return;
    const platform::DIMouseState s = mouse_->GetDeviceStateMouse();
    int32_t dx = s.lX;
    int32_t dy = s.lY;
    int32_t dz = s.lZ;
    LeftButton = s.buttons[0];
    RightButton = s.buttons[1];
    mx += dx;
    my += dy;
    // A wheel notch is 120 units: -240 with zchunk 0.01 gives -0.02. This is assigned, while tmz
    // below accumulates.
    mz = static_cast<float>(dz / 120.0 * zchunk);
    tmx += dx;
    tmy += dy;
    tmz = static_cast<float>(tmz + dz / 120.0 * zchunk);
    // The counters already include this report when the handlers run. MouseMove passes references,
    // but a handler's changes to them no longer reach the counters.
    emit MouseMove(dx, dy, dz);
    emit MouseChange();
}

void Dinput::ResetCounters() {
    mx = 0;
    my = 0;
    mz = 0;
}

void Dinput::shutdown() {
    // The checks make a second call harmless. The event handles are kept, and the next init
    // destroys them.
    if (keyboard_) {
        keyboard_->Unacquire();
        keyboard_.reset();
    }
    if (mouse_) {
        mouse_->Unacquire();
        mouse_.reset();
    }
    di_.reset();
}
