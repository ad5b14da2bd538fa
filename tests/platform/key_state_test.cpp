#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/input/key_state.h"

namespace {

// Presses or releases a key on the display as a person would, without any
// window of ours having the focus.
bool Xdotool(const QString& action, const QString& key) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    return QProcess::execute(QStringLiteral("xdotool"), {action, key}) == 0;
}

TEST(KeyStateTest, ShiftKeyDownFollowsTheKeyWhateverHasTheFocus) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display";
    EXPECT_FALSE(platform::ShiftKeyDown());
    if (!Xdotool(QStringLiteral("keydown"), QStringLiteral("Shift_L"))) GTEST_SKIP() << "xdotool unavailable";
    const bool held = platform::ShiftKeyDown();
    Xdotool(QStringLiteral("keyup"), QStringLiteral("Shift_L"));
    EXPECT_TRUE(held);
    EXPECT_FALSE(platform::ShiftKeyDown());
}

}  // namespace
