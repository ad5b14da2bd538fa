#pragma once
// The control that owns the keyboard and mouse devices of the program. Each
// mouse report adds its movement to the counters and raises MouseMove and
// then MouseChange, which the main window's aiming handler answers; each
// keyboard report refreshes KeyStates and raises nothing.
#include <QObject>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/input/direct_input.h"

class Dinput : public QObject, public platform::DirectXEvent8 {
    Q_OBJECT
public:
    explicit Dinput(QObject* parent = nullptr);
    ~Dinput() override;

    // The value of one wheel notch; Setmode changes it by mode.
    float zchunk = 0.01f;
    float mousez = 0;
    // Movement since the last ResetCounters (+ right, + towards the user).
    float mx = 0;
    float my = 0;
    // The wheel of the latest report only, in notches x zchunk.
    float mz = 0;
    // Running totals since the control was made; never reset.
    float tmx = 0;
    float tmy = 0;
    float tmz = 0;
    // Button bytes 0 and 1 of the latest report: 128 pressed, 0 released.
    int16_t LeftButton = 0;
    int16_t RightButton = 0;

    // The frame loop's per-pass call; touches nothing.
    void CheckPaused() {}
    // Opens both devices on window hWnd; safe to call again. A failing step
    // is reported (not shown) and what the earlier steps made stays.
    void init(platform::DirectX8& dx8, platform::InputWindow* hWnd);
    // True while key KeyCode (0..255) is down; any other code raises
    // "Subscript out of range".
    bool GetKeyState(int32_t KeyCode) const;
    void DirectXEvent8_DXCallback(int32_t EventHandle) override;
    void ResetCounters();
    void shutdown();

signals:
    void MouseZchange();
    // The raw deltas of one report.
    void MouseMove(int32_t& dx, int32_t& dy, int32_t& dz);
    void MouseChange();

private:
    std::shared_ptr<platform::DirectInput8> di_;
    std::shared_ptr<platform::DirectInputDevice8> keyboard_;
    std::shared_ptr<platform::DirectInputDevice8> mouse_;
    int32_t keyboardEvent_ = 0;
    int32_t mouseEvent_ = 0;
    std::array<uint8_t, 256> KeyStates{};
    std::array<uint8_t, 256> keyBuffer_{};
};
