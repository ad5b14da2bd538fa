/*
 * Feeds pointer, wheel and key reports through a simulated window into a Dinput and checks its
 * counters, button values, key states and signals. The fixture listens to both mouse signals, so
 * raw movement can be compared with the running sums. Reports reach the counters after init has
 * connected the devices, and shutdown cuts them off again.
 */
#include <QPoint>
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "input/dinput.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"

namespace {

using platform::DirectX8;
using platform::InputWindow;

class DinputTest : public ::testing::Test {
protected:
    DinputTest() {
        // The tests search the log's text, so lines from an earlier test must not be there.
        ResetLogForTests();
        QObject::connect(&d, &Dinput::MouseChange, [this] { ++changes; });
        // The signal passes its numbers by reference, so the values are copied at the moment of
        // the call.
        QObject::connect(&d, &Dinput::MouseMove, [this](int32_t& dx, int32_t& dy, int32_t& dz) {
            raw.push_back({dx, dy, dz});
        });
    }
    struct Raw {
        int32_t dx, dy, dz;
    };
    TestFolders folders;
    InputWindow window;
    DirectX8 dx8;
    Dinput d;
    int changes = 0;
    std::vector<Raw> raw;
};

TEST_F(DinputTest, CountersFollowTheReports) {
    d.init(dx8, &window);
    DirectX8 other;
    // The expected name comes from a second DirectX8, which leaves the one under test untouched.
    const QString name =
        other.DirectInputCreate()->CreateDevice(QStringLiteral("GUID_SysMouse"))->GetDeviceInfoName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(
        ErrorFormText().contains(QStringLiteral("INFO: Re-acquired mouse") + name + QStringLiteral("\r\n")));
    EXPECT_FALSE(ErrorFormText().contains(QStringLiteral("Dinput_Init")));

    window.PointerAt(QPoint(100, 100), Qt::NoButton);  // the first report has no movement
    window.PointerAt(QPoint(110, 95), Qt::LeftButton);
    window.PointerAt(QPoint(113, 100), Qt::LeftButton);
    // The sums of the two movements: 10 + 3 = 13 across, -5 + 5 = 0 down.
    EXPECT_EQ(d.mx, 13);
    EXPECT_EQ(d.my, 0);
    EXPECT_EQ(d.LeftButton, 128);
    EXPECT_EQ(d.RightButton, 0);
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[1].dx, 10);
    EXPECT_EQ(raw[1].dy, -5);

    // One notch away from the user, then a report without the wheel.
    window.WheelTurn(120, Qt::NoButton);
    EXPECT_FLOAT_EQ(d.mz, 0.01f);
    EXPECT_EQ(d.LeftButton, 0);
    window.PointerAt(QPoint(114, 101), Qt::RightButton);
    // mz holds the last report's wheel movement and falls back to 0, while tmz keeps the sum.
    EXPECT_EQ(d.mz, 0);
    EXPECT_FLOAT_EQ(d.tmz, 0.01f);
    EXPECT_EQ(d.RightButton, 128);

    d.ResetCounters();
    EXPECT_EQ(d.mx, 0);
    EXPECT_EQ(d.my, 0);
    // The reset clears mx and my but not the totals: 13 + 1 = 14 and 0 + 1 = 1.
    EXPECT_EQ(d.tmx, 14);
    EXPECT_EQ(d.tmy, 1);

    // Keys raise nothing and leave the mouse alone.
    const int before = changes;
    window.SetKey(0x1E, true);
    EXPECT_EQ(changes, before);
    EXPECT_TRUE(d.GetKeyState(0x1E));
    EXPECT_FALSE(d.GetKeyState(0x1F));
    EXPECT_EQ(d.tmx, 14);
    window.SetKey(0x1E, false);
    EXPECT_FALSE(d.GetKeyState(0x1E));
    // Key codes run from 0 to 255; one step outside on either side throws.
    EXPECT_THROW(d.GetKeyState(256), ProgramError);
    EXPECT_THROW(d.GetKeyState(-1), ProgramError);
}

TEST_F(DinputTest, ASecondInitLeavesOneConnectionPerDevice) {
    d.init(dx8, &window);
    d.init(dx8, &window);
    EXPECT_EQ(dx8.EventCount(), 2);
    EXPECT_EQ(window.ListenerCount(), 2);
    window.PointerAt(QPoint(0, 0), Qt::NoButton);
    window.PointerAt(QPoint(7, 3), Qt::NoButton);
    EXPECT_EQ(d.mx, 7);
    EXPECT_EQ(d.my, 3);
    // Two reports give two changes; a doubled mouse connection would raise more.
    EXPECT_EQ(changes, 2);

    d.shutdown();
    EXPECT_EQ(window.ListenerCount(), 0);
    window.PointerAt(QPoint(9, 9), Qt::NoButton);
    EXPECT_EQ(changes, 2);
}

TEST_F(DinputTest, AFailingStepIsReportedAndTheEarlierStepsStay) {
    // Without a window the keyboard's cooperative level fails.
    d.init(dx8, nullptr);
    EXPECT_TRUE(ErrorFormText().contains(QStringLiteral("Invalid procedure call or argument(5) at 30 of Dinput_Init")));
    EXPECT_EQ(dx8.EventCount(), 0);

    // A later init with the window works and the mouse reports.
    d.init(dx8, &window);
    window.PointerAt(QPoint(0, 0), Qt::NoButton);
    window.PointerAt(QPoint(2, 0), Qt::NoButton);
    EXPECT_EQ(d.mx, 2);
}

}  // namespace
