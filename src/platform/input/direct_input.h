#pragma once
// The keyboard and mouse devices under the names and steps their callers
// use: a root object that makes the input object and the event handles, the
// input object that makes a device for "GUID_SysKeyboard" or
// "GUID_SysMouse", and the device with its data format, cooperative level,
// event notification, acquisition, properties and immediate state. A device
// that is acquired and has an event handle signals that event, on the main
// thread and at once, whenever its window reports; the event calls its
// callback object with the handle. Reading the mouse's state gives the
// movement since the previous read.
//
// Every operation given a wrong argument (an unknown device, the wrong data
// format, no window, a dead event handle, an unacquired device) raises a
// ProgramError, as the device calls fail.
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/input/input_window.h"

namespace platform {

// The callback interface of an event: receives the handle that fired.
class DirectXEvent8 {
public:
    virtual ~DirectXEvent8() = default;
    virtual void DirectXEvent8_DXCallback(int32_t EventHandle) = 0;
};

// Data formats and cooperative-level flags.
constexpr int32_t kFormatKeyboard = 1;
constexpr int32_t kFormatMouse = 2;
constexpr int32_t kNonExclusive = 2;
constexpr int32_t kBackground = 8;

// The mouse's immediate state.
struct DIMouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    std::array<uint8_t, 4> buttons{};
};

class DirectX8;

class DirectInputDevice8 : public InputListener {
public:
    enum class Kind { Keyboard, Mouse };
    DirectInputDevice8(DirectX8& root, Kind kind);
    ~DirectInputDevice8() override;
    DirectInputDevice8(const DirectInputDevice8&) = delete;
    DirectInputDevice8& operator=(const DirectInputDevice8&) = delete;

    Kind DeviceKind() const { return kind_; }
    void SetCommonDataFormat(int32_t format);
    void SetCooperativeLevel(InputWindow* hWnd, int32_t flags);
    void SetEventNotification(int32_t EventHandle);
    void Acquire();
    void Unacquire();
    bool Acquired() const { return acquired_; }
    // Only "DIPROP_BUFFERSIZE" is known; buffered data is never read.
    void SetProperty(const QString& name, int32_t value);
    void GetDeviceStateKeyboard(std::array<uint8_t, 256>& state);
    DIMouseState GetDeviceStateMouse();
    // The device's name as the window system gives it.
    QString GetDeviceInfoName() const;

    // InputListener
    void MouseReported(const MouseReport& report) override;
    void KeysChanged() override;

private:
    void RequireReady(Kind kind) const;
    void Signal();
    // The window set by SetCooperativeLevel while it lives, else nullptr.
    InputWindow* Window() const;

    DirectX8& root_;
    Kind kind_;
    int32_t format_ = 0;
    // Held weakly: a device may outlive its window (the window detaches
    // nothing then, and reads find no window).
    std::weak_ptr<InputWindow*> window_;
    int32_t event_ = 0;
    bool acquired_ = false;
    int32_t bufferSize_ = 0;
    DIMouseState pending_;
};

class DirectInput8 {
public:
    explicit DirectInput8(DirectX8& root) : root_(root) {}
    // "GUID_SysKeyboard" or "GUID_SysMouse"; anything else raises.
    std::shared_ptr<DirectInputDevice8> CreateDevice(const QString& guid);

private:
    DirectX8& root_;
};

// The root object: the input object and the event handles.
class DirectX8 {
public:
    DirectX8() = default;
    DirectX8(const DirectX8&) = delete;
    DirectX8& operator=(const DirectX8&) = delete;

    std::shared_ptr<DirectInput8> DirectInputCreate();
    // A new event calling callback; handles are never 0 and never reused.
    int32_t CreateEvent(DirectXEvent8* callback);
    void DestroyEvent(int32_t EventHandle);
    bool EventExists(int32_t EventHandle) const { return events_.count(EventHandle) != 0; }
    int EventCount() const { return static_cast<int>(events_.size()); }
    // Calls the event's callback; nothing for a destroyed handle.
    void SignalEvent(int32_t EventHandle);

private:
    std::map<int32_t, DirectXEvent8*> events_;
    int32_t nextHandle_ = 0x100;
};

}  // namespace platform
