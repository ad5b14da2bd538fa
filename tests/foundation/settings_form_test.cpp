/*
 * Runs the settings dialog against a store, a settings table and a fake physics owned by the
 * fixture. A test puts values into the store or a flag into the program state, then builds a form,
 * which takes them up while it is constructed. Moving a slider carries the new value through the
 * table to the store and on to the frame rate or the physics, and the tests look at those ends.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>

#include "foundation/hive.h"
#include "foundation/physics_tuning.h"
#include "foundation/set_slider.h"
#include "foundation/settings_form.h"
#include "foundation/settings_table.h"
#include "foundation/text_numbers.h"
#include "support/test_folders.h"

namespace {

// The accessors hand out references, so the dialog writes straight into these fields. The start
// values agree with each other: 6.5 at 40 cycles per second is 0.1625 per cycle.
struct FakePhysics : PhysicsTuning {
    float& Maxv() override { return maxv; }
    float& Maxd() override { return maxd; }
    float& gstep() override { return g; }
    int16_t CyclesPerSecond() const override { return cycles; }
    float maxv = 6.5f, maxd = 0.1625f, g = 0;
    int16_t cycles = 40;
};

class SettingsFormTest : public ::testing::Test {
protected:
    // The store and the table must be installed before LoadTuningSettings, which reads the one
    // into the other.
    void SetUp() override {
        folders.state.Volserial = 12345;
        InstallHive(&hive);
        InstallSettings(&table);
        SetTunedPhysics(&physics);
        LoadTuningSettings();
    }
    void TearDown() override {
        InstallHive(nullptr);
        InstallSettings(nullptr);
        SetTunedPhysics(nullptr);
    }
    // isVisibleTo also answers for a form that was never shown, where isVisible would be false
    // throughout.
    static QStringList ShownTitles(const Settingsform& form) {
        QStringList titles;
        for (int i = 0; i <= 12; ++i)
            if (form.slider[static_cast<size_t>(i)]->isVisibleTo(&form))
                titles << form.slider[static_cast<size_t>(i)]->lblTitle->text();
        return titles;
    }
    TestFolders folders;
    ClsHive hive;
    SettingsTable table;
    FakePhysics physics;
};

TEST_F(SettingsFormTest, ExpertEntriesOnlyWhileEditingIsAllowed) {
    Settingsform players;
    EXPECT_EQ(ShownTitles(players), QStringList({"Effects Volume", "Referee volume", "Aim Sensitivity",
                                                 "Power Sensitivity", "Tilt Sensitivity", "Simulation Speed"}));
    folders.state.AllowEdit = true;
    Settingsform editor;
    const QStringList titles = ShownTitles(editor);
    ASSERT_EQ(titles.size(), 12);
    // Slot 0 is not shown, so title i belongs to table entry i + 1, and these are the physics
    // entries 6 to 11.
    for (int i = 5; i <= 10; ++i) EXPECT_TRUE(titles[i].startsWith('.')) << titles[i].toStdString();
    EXPECT_GT(editor.height(), players.height());
    EXPECT_EQ(editor.windowTitle(), "Feltmark Settings");
}

TEST_F(SettingsFormTest, OpeningMovesEachSliderToItsStoredValue) {
    folders.state.AllowEdit = true;
    // SetUp filled the table before these values were stored, so the form has to read the store
    // again when it opens.
    hive.SetValue("Settings!Gravity", " 60");
    hive.SetValue("Settings!EV", " 0");
    Settingsform form;

    // A stored value above the maximum widens it to twice the value.
    SetSlider* gravity = form.slider[11];
    EXPECT_EQ(gravity->max(), 120.0f);
    EXPECT_EQ(table[11].max, 120.0f);
    EXPECT_EQ(gravity->slider->value(), 15819);  // 56 / 116 of 32767 = 15818.55
    // The stored 60 comes back as about 60.0016, because position 15819 lies slightly above the
    // exact 15818.55.
    EXPECT_EQ(hive.GetValue("Settings!Gravity", ""), SingleText(116.0f * 15819 / 32767 + 4));

    // Every moved slider writes its value back, on the scroll bar's grid.
    SetSlider* aim = form.slider[3];
    EXPECT_EQ(aim->slider->value(), 16218);  // 49 / 99 of 32767 = 16217.6
    const float onGrid = 99.0f * 16218 / 32767 + 1;
    EXPECT_EQ(table[3].value, onGrid);
    EXPECT_EQ(hive.GetValue("Settings!AS", ""), SingleText(onGrid));
    EXPECT_EQ(aim->lblperc->text(), "50.00");
    EXPECT_EQ(aim->slider->singleStep(), 328);
    EXPECT_EQ(aim->slider->maximum(), 32767);
    EXPECT_EQ(aim->LblMin->text(), "Accurate");
    EXPECT_EQ(aim->LblMax->text(), "Fast");

    // A slider left at position 0 raises nothing.
    EXPECT_EQ(form.slider[1]->slider->value(), 0);
    EXPECT_EQ(hive.GetValue("Settings!EV", ""), " 0");
    EXPECT_EQ(form.slider[1]->lblperc->text(), "0.00");
}

TEST_F(SettingsFormTest, AValueBelowItsMinimumShowsAtTheLowerEnd) {
    // The minimum is 1, so the position stops at 0, where the scroll bar already stands. No change
    // is signalled and the stored text stays as it was.
    hive.SetValue("Settings!AS", "-50");
    LoadTuningSettings();
    Settingsform form;
    EXPECT_EQ(form.slider[3]->slider->value(), 0);
    EXPECT_EQ(hive.GetValue("Settings!AS", ""), "-50");
}

TEST_F(SettingsFormTest, MovesTakeEffectAtOnceAndClosingSetsTheGravityStep) {
    folders.state.AllowEdit = true;
    Settingsform form;
    form.show();

    form.slider[12]->slider->setValue(16384);
    // 4.5 * 16384 / 32767 + 0.5 = 2.750069, and 40 times that gives the 110 frames below.
    EXPECT_NEAR(table[12].value, 2.75f, 0.0001f);
    EXPECT_EQ(folders.state.FramesPerSecond, 110);
    EXPECT_EQ(form.slider[12]->lblperc->text(), "2.75");
    EXPECT_EQ(hive.GetValue("Settings!SS", ""), " 2.750069");

    // No start-up clamping while the dialog is open.
    form.slider[12]->slider->setValue(32767);
    EXPECT_EQ(folders.state.FramesPerSecond, 200);
    form.slider[12]->slider->setValue(0);
    EXPECT_EQ(folders.state.FramesPerSecond, 20);

    form.slider[9]->slider->setValue(32767);
    EXPECT_EQ(physics.maxv, 20.0f);
    // The distance per cycle follows the speed: 20 / 40 = 0.5.
    EXPECT_EQ(physics.maxd, 0.5f);

    // Raised only now, so that the check above still divides by 40. The gravity step divides by
    // the square, 400 * 400 = 160000, and is written on closing, not on the move.
    physics.cycles = 400;
    form.slider[11]->slider->setValue(32767);  // gravity 50
    EXPECT_EQ(physics.g, 0.0f);
    form.close();
    EXPECT_EQ(physics.g, static_cast<float>(50.0 / 160000 / 2));
}

}  // namespace
