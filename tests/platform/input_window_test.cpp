#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/input/direct_input.h"
#include "platform/input/input_window.h"
#include "platform/input/key_codes.h"
#include "platform/system/program_error.h"

namespace {

using namespace platform;

class Recorder : public InputListener {
public:
    void MouseReported(const MouseReport& r) override { reports.push_back(r); }
    void KeysChanged() override { ++keyChanges; }
    std::vector<MouseReport> reports;
    int keyChanges = 0;
};

TEST(KeyCodesTest, PhysicalKeysGetTheirScanCodes) {
    struct Case {
        uint32_t native;  // X key code
        uint8_t code;
    };
    const Case cases[] = {
        {9, 0x01},    // Escape
        {38, 0x1E},   // A
        {50, 0x2A},   // left Shift
        {62, 0x36},   // right Shift
        {65, 0x39},   // space
        {96, 0x58},   // F12
        {104, 0x9C},  // keypad Enter
        {105, 0x9D},  // right Ctrl
        {111, 0xC8},  // Up
        {113, 0xCB},  // Left
        {114, 0xCD},  // Right
        {116, 0xD0},  // Down
        {119, 0xD3},  // Delete
        {0, 0},       // no native code
        {120, 0},     // a key without a code
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromNative(c.native), c.code) << c.native;

    InputWindow window;
    Recorder rec;
    window.Attach(&rec);
    window.KeyPress(QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, 111, 0, 0));
    EXPECT_EQ(window.KeyBytes()[0xC8], 0x80);
    // An auto-repeat release does not let go of the key.
    window.KeyRelease(QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, 111, 0, 0, QString(), true));
    EXPECT_EQ(window.KeyBytes()[0xC8], 0x80);
    window.KeyRelease(QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, 111, 0, 0));
    EXPECT_EQ(window.KeyBytes()[0xC8], 0);
    EXPECT_EQ(rec.keyChanges, 2);
    EXPECT_TRUE(rec.reports.empty());
}

TEST(InputWindowTest, ConfinedMovesAreTakenBeforeTheWarpAndItsEventIsDropped) {
    InputWindow window;
    Recorder rec;
    window.Attach(&rec);
    window.PointerAt(QPoint(10, 10), Qt::NoButton);
    window.PointerAt(QPoint(15, 8), Qt::LeftButton);
    ASSERT_EQ(rec.reports.size(), 2u);
    EXPECT_EQ(rec.reports[1].dx, 5);
    EXPECT_EQ(rec.reports[1].dy, -2);
    EXPECT_EQ(rec.reports[1].buttons[0], 128);
    EXPECT_EQ(rec.reports[1].buttons[1], 0);

    const QRect square(100, 100, 41, 41);  // centre (120, 120)
    window.ClipCursor(&square);
    EXPECT_TRUE(window.Confined());
    window.PointerAt(QPoint(120, 120), Qt::LeftButton);  // the warp's own event
    EXPECT_EQ(rec.reports.size(), 2u);
    window.PointerAt(QPoint(300, 90), Qt::RightButton);  // far outside the square
    ASSERT_EQ(rec.reports.size(), 3u);
    EXPECT_EQ(rec.reports[2].dx, 180);
    EXPECT_EQ(rec.reports[2].dy, -30);
    EXPECT_EQ(rec.reports[2].buttons[1], 128);
    window.PointerAt(QPoint(120, 120), Qt::RightButton);  // back at the centre: the warp
    window.PointerAt(QPoint(125, 120), Qt::RightButton);
    ASSERT_EQ(rec.reports.size(), 4u);
    EXPECT_EQ(rec.reports[3].dx, 5);
    // A button released with the warp's motion counts, without movement.
    window.PointerAt(QPoint(120, 120), Qt::NoButton);
    ASSERT_EQ(rec.reports.size(), 5u);
    EXPECT_EQ(rec.reports[4].dx, 0);
    EXPECT_EQ(rec.reports[4].dy, 0);
    EXPECT_EQ(rec.reports[4].buttons[1], 0);

    window.ClipCursor(nullptr);
    EXPECT_FALSE(window.Confined());
    window.PointerAt(QPoint(120, 120), Qt::NoButton);  // a real move now
    EXPECT_EQ(rec.reports.size(), 6u);
    window.WheelTurn(-240, Qt::NoButton);
    EXPECT_EQ(rec.reports.back().dz, -240);
    EXPECT_EQ(rec.reports.back().dx, 0);
}

// X delivers events queued before the confinement's warp with the pointer's
// old place; the grab that begins it sends one such motion of its own.
TEST(InputWindowTest, UntilTheConfinementsWarpLandsTheOldPlaceMovesNothing) {
    InputWindow window;
    Recorder rec;
    window.Attach(&rec);
    window.PointerAt(QPoint(311, 171), Qt::NoButton);
    const QRect square(100, 100, 41, 41);  // centre (120, 120)
    window.ClipCursor(&square);

    struct Step {
        QPoint at;
        int dx, dy;  // -99: no report
    };
    const Step steps[] = {
        {{311, 171}, 0, 0},      // the press at the old place: the button, no movement
        {{311, 171}, -99, -99},  // the grab's own motion there: nothing to say
        {{120, 120}, -99, -99},  // the warp's own event
        {{123, 118}, 3, -2},     // from the centre now
        {{120, 120}, -99, -99},
        {{311, 171}, 191, 51},   // the old place is a real move once the warp landed
    };
    size_t expected = rec.reports.size();
    for (const Step& s : steps) {
        window.PointerAt(s.at, Qt::LeftButton);
        if (s.dx == -99) {
            EXPECT_EQ(rec.reports.size(), expected) << s.at.x();
            continue;
        }
        ASSERT_EQ(rec.reports.size(), ++expected) << s.at.x();
        EXPECT_EQ(rec.reports.back().dx, s.dx) << s.at.x();
        EXPECT_EQ(rec.reports.back().dy, s.dy) << s.at.x();
    }
}

TEST(DirectInputTest, DevicesFailAsTheirCallsDo) {
    DirectX8 dx8;
    auto di = dx8.DirectInputCreate();
    EXPECT_THROW(di->CreateDevice(QStringLiteral("GUID_Joystick")), ProgramError);
    auto mouse = di->CreateDevice(QStringLiteral("GUID_SysMouse"));
    EXPECT_THROW(mouse->SetCommonDataFormat(kFormatKeyboard), ProgramError);
    EXPECT_THROW(mouse->Acquire(), ProgramError);  // no format, no window
    EXPECT_THROW(mouse->GetDeviceStateMouse(), ProgramError);
    EXPECT_THROW(mouse->SetEventNotification(12345), ProgramError);
    EXPECT_THROW(dx8.DestroyEvent(12345), ProgramError);

    // The state read is the movement since the previous read.
    InputWindow window;
    mouse->SetCommonDataFormat(kFormatMouse);
    mouse->SetCooperativeLevel(&window, kNonExclusive | kBackground);
    mouse->Acquire();
    window.PointerAt(QPoint(0, 0), Qt::NoButton);
    window.PointerAt(QPoint(3, 4), Qt::NoButton);
    window.PointerAt(QPoint(5, 4), Qt::MiddleButton);
    DIMouseState s = mouse->GetDeviceStateMouse();
    EXPECT_EQ(s.lX, 5);
    EXPECT_EQ(s.lY, 4);
    EXPECT_EQ(s.buttons[2], 128);
    s = mouse->GetDeviceStateMouse();
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.buttons[2], 128);
    mouse.reset();
    EXPECT_EQ(window.ListenerCount(), 0);
}

TEST(DirectInputTest, ADeviceMayOutliveItsWindow) {
    DirectX8 dx8;
    auto di = dx8.DirectInputCreate();
    auto keyboard = di->CreateDevice(QStringLiteral("GUID_SysKeyboard"));
    keyboard->SetCommonDataFormat(kFormatKeyboard);
    {
        InputWindow window;
        keyboard->SetCooperativeLevel(&window, kNonExclusive | kBackground);
        keyboard->Acquire();
        window.SetKey(30, true);
    }
    // The window is gone: no key is down, and letting go calls nothing of it.
    std::array<uint8_t, 256> keys{};
    keys.fill(1);
    keyboard->GetDeviceStateKeyboard(keys);
    EXPECT_EQ(keys[30], 0);
    keyboard->Unacquire();
    EXPECT_THROW(keyboard->Acquire(), ProgramError);
    keyboard.reset();
}

}  // namespace
