// Where the window goes at start and what a resize stores and asks for.
#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/clock.h"
#include "foundation/hive.h"
#include "platform/system/clock.h"
#include "render/redraw.h"
#include "shell/main_loop.h"
#include "shell/window_layout.h"
#include "support/test_folders.h"

namespace {

// These tests call Form_Resize with a recorded window instead of a real one and read the results
// from the hive, the loop state and the window's own counters. The opposite direction, from stored
// values to a rectangle, is checked through StoredPlacement. The hive, loop and clock are
// installed as globals by the fixture, so the code under test finds them without being handed
// them. One WindowLayout lives through a test, and its memory of the last size is what tells a
// move from a resize. The screen is 2000 by 1000, so a pixel is 5 ten-thousandths across and 10
// down.
const QRect kScreen(0, 0, 2000, 1000);

// Answers the layout's questions from plain fields that a test sets, and records what the layout
// asks for in return.
class RecordingLayoutWindow : public LayoutWindow {
public:
    int Width() const override { return outer.width(); }
    int Height() const override { return outer.height(); }
    bool Minimised() const override { return minimised; }
    bool Maximised() const override { return maximised; }
    QRect OuterRect() const override { return outer; }
    QRect ScreenRect() const override { return kScreen; }
    bool EngineExists() const override { return engine; }
    void PlaceBuffMeter(int width) override { buffMeterWidths.push_back(width); }
    void PaintBottomStrip() override { ++strips; }

    QRect outer{500, 100, 1000, 800};
    bool minimised = false;
    bool maximised = false;
    bool engine = true;
    std::vector<int> buffMeterWidths;
    int strips = 0;
};

class WindowLayoutTest : public ::testing::Test {
protected:
    // The members exist before this body runs and outlive the destructor's body, so the installed
    // pointers never refer to a destroyed object.
    WindowLayoutTest() {
        InstallHive(&hive);
        InstallLoop(&loop);
        platform::SetClock(&clock);
    }
    ~WindowLayoutTest() override {
        platform::SetClock(nullptr);
        InstallLoop(nullptr);
        InstallHive(nullptr);
    }

    // The fallback "-" is no value the layout stores, so a key that was never written shows up as
    // such.
    QString Stored(const char* key) const { return hive.GetValue(QString::fromLatin1(key), QStringLiteral("-")); }

    TestFolders folders;
    ClsHive hive;
    LoopState loop;
    platform::FixedClock clock;
    WindowLayout layout;
    RecordingLayoutWindow window;
};

// Values are ten-thousandths of the screen: MLeft 2500 of 2000 pixels gives 500. The repairs
// differ. A negative left replaces the whole rectangle by one 10 % in and 80 % large, a negative
// top becomes 0 alone, and a width of 5 % or a height of 120 % falls back to 90 % while the other
// side keeps its stored value, as 3000 still gives 600.
TEST_F(WindowLayoutTest, ThePlacementFromTheStoredFractionsAndItsRepairs) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        bool maximised;
        QRect rect;
    } cases[] = {
        {"nothing stored: maximised", {}, true, {}},
        {"maximised y", {{"maximised", "y"}, {"MLeft", "2500"}}, true, {}},
        {"the defaults: 1 % in, 90 % of the screen", {{"maximised", "n"}}, false, {20, 10, 1800, 900}},
        {"a stored rectangle", {{"maximised", "n"}, {"MLeft", " 2500"}, {"MTop", " 1000"}, {"Mwidth", " 5000"}, {"Mheight", " 6000"}},
         false, {500, 100, 1000, 600}},
        {"a negative left", {{"maximised", "n"}, {"MLeft", "-1"}}, false, {200, 100, 1600, 800}},
        {"a negative top", {{"maximised", "n"}, {"MTop", "-300"}}, false, {20, 0, 1800, 900}},
        {"too narrow", {{"maximised", "n"}, {"Mwidth", "500"}}, false, {20, 10, 1800, 900}},
        {"too tall", {{"maximised", "n"}, {"Mheight", "12000"}, {"Mwidth", "3000"}}, false, {20, 10, 600, 900}},
        {"text after the number", {{"maximised", "n"}, {"MLeft", "1000x"}}, false, {200, 10, 1800, 900}},
    };
    for (const Case& c : cases) {
        hive.Clear();
        for (const auto& [key, value] : c.stored) hive.SetValue(QString::fromLatin1(key), QString::fromLatin1(value));
        const WindowPlacement p = StoredPlacement(kScreen);
        EXPECT_EQ(p.Maximised, c.maximised) << c.name;
        // The rectangle is compared for normal placements alone, since the maximised cases give no
        // expected one.
        if (!c.maximised) EXPECT_EQ(p.rect, c.rect) << c.name;
    }
}

TEST_F(WindowLayoutTest, ANormalResizeStoresThePlacementInTenThousandths) {
    layout.Form_Resize(window);
    EXPECT_EQ(Stored("MLeft"), QStringLiteral(" 2500"));
    EXPECT_EQ(Stored("MTop"), QStringLiteral(" 1000"));
    EXPECT_EQ(Stored("Mwidth"), QStringLiteral(" 5000"));
    EXPECT_EQ(Stored("Mheight"), QStringLiteral(" 8000"));
    EXPECT_EQ(Stored("Maximised"), QStringLiteral("n"));
    EXPECT_EQ(loop.ResizedAt, HighResClock());
    EXPECT_EQ(window.buffMeterWidths, std::vector<int>{1000});
    EXPECT_EQ(window.strips, 1);

    window.outer.moveLeft(-30);  // partly off the left edge
    // The width changes too, because a move alone stores nothing. The left edge then gives -30 /
    // 2000 = -0.015, stored as -150.
    window.outer.setWidth(1001);
    layout.Form_Resize(window);
    EXPECT_EQ(Stored("MLeft"), QStringLiteral("-150"));
}

TEST_F(WindowLayoutTest, AMoveStoresNothingButStillPlacesTheBar) {
    layout.Form_Resize(window);
    // Hive and ResizedAt are emptied after the first resize, so whatever is found later must come
    // from the move.
    hive.Clear();
    loop.ResizedAt = 0;
    window.outer.moveTo(10, 10);
    layout.Form_Resize(window);
    EXPECT_EQ(hive.count(), 0);
    EXPECT_EQ(loop.ResizedAt, 0);
    EXPECT_EQ(window.buffMeterWidths, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(window.strips, 1);
}

TEST_F(WindowLayoutTest, MinimisingStoresNothingAndMaximisingOnlyTheFlag) {
    window.minimised = true;
    // The size changes as well, so it is the minimised state and not an unchanged size that keeps
    // the hive empty.
    window.outer.setSize({160, 30});
    layout.Form_Resize(window);
    EXPECT_EQ(hive.count(), 0);
    EXPECT_EQ(loop.ResizedAt, 0);

    window.minimised = false;
    window.maximised = true;
    window.outer = kScreen;
    layout.Form_Resize(window);
    EXPECT_EQ(Stored("maximised"), QStringLiteral("y"));
    // The full-screen rectangle must not be stored, or it would overwrite the normal placement
    // that a later start needs.
    EXPECT_EQ(Stored("MLeft"), QStringLiteral("-"));
    EXPECT_EQ(loop.ResizedAt, HighResClock());
}

TEST_F(WindowLayoutTest, TheFirstShowBeforeTheEngineAsksForTheNextFrame) {
    window.engine = false;
    layout.Form_Resize(window);
    // The value 1.0 lies so far back that RebuildDue holds at once, without the wait that follows
    // an ordinary resize.
    EXPECT_EQ(loop.ResizedAt, 1.0);
    EXPECT_TRUE(RebuildDue(loop.ResizedAt, HighResClock()));
}

TEST_F(WindowLayoutTest, TwoResizesApartGiveOneRebuildAfterTheSecondSettles) {
    // The second start time puts midnight between the two resizes: 23:59:59.9 plus 0.2 s is
    // 00:00:00.1 of the next day.
    for (const QTime& at : {QTime(14, 0, 0), QTime(23, 59, 59, 900)}) {
        clock.SetNow(QDateTime(QDate(2026, 12, 13), at));
        window.outer.setWidth(window.outer.width() + 7);
        layout.Form_Resize(window);
        clock.Advance(0.2);
        window.outer.setWidth(window.outer.width() + 7);
        layout.Form_Resize(window);
        const double second = loop.ResizedAt;
        EXPECT_EQ(second, HighResClock());
        // By now 0.49 s have passed since the first resize but 0.29 s since the second, so a wait
        // counted from the first would already be over. The next step makes it 0.31 s, which
        // brackets the settling time between the two.
        clock.Advance(0.29);
        EXPECT_FALSE(RebuildDue(loop.ResizedAt, HighResClock())) << at.toString().toStdString();
        clock.Advance(0.02);
        EXPECT_TRUE(RebuildDue(loop.ResizedAt, HighResClock())) << at.toString().toStdString();
    }
}

}  // namespace
