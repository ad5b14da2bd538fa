#include <gtest/gtest.h>

#include <QStringList>

#include "scene/cls_scene.h"
#include "scene/scene_overrides.h"

namespace {

SettingEntry Override(const QString& key, float value) {
    SettingEntry o;
    o.title = QStringLiteral(".Table's own ") + key;
    o.key = key;
    o.min = -1;
    o.max = 100;
    o.value = value;
    o.lowText = QStringLiteral("low");
    o.highText = QStringLiteral("high");
    return o;
}

class SceneOverridesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSettings(&settings);
        ResetDefaultSettings(true);
    }
    void TearDown() override { InstallSettings(nullptr); }
    SettingsTable settings;
};

}  // namespace

TEST_F(SceneOverridesTest, SetOverridesCopiesThePhysicsEntriesInTableOrder) {
    clsscene scene;
    scene.Data().OverrideCount = 1;
    scene.Data().Overrides = {SettingEntry{}, Override(QStringLiteral("EV"), 1)};
    SetOverrides(scene, settings);
    const SceneRecord& s = scene.Data();
    ASSERT_EQ(s.OverrideCount, 6);
    ASSERT_EQ(s.Overrides.size(), 7u);
    const QStringList keys = {"BallBounce", "Drag", "Decay", "MaxV", "BallDiameter", "Gravity"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(s.Overrides[i].key, keys[i - 1]);
        EXPECT_EQ(s.Overrides[i].title, settings[i + 5].title);
        EXPECT_EQ(s.Overrides[i].value, settings[i + 5].value);
    }
}

TEST_F(SceneOverridesTest, ApplyOverridesReplacesTheSettingOfTheSameKey) {
    clsscene scene;
    SceneRecord& s = scene.Data();
    s.OverrideCount = 3;
    s.Overrides = {SettingEntry{}, Override(QStringLiteral("  maxv "), 12),
                   Override(QStringLiteral("Nothing"), 3), Override(QStringLiteral("GRAVITY"), 20)};
    const SettingsTable before = settings;
    ApplyOverrides(scene, settings);

    // Whole entries are replaced, the key as the override writes it.
    EXPECT_EQ(settings[9].key, QStringLiteral("  maxv "));
    EXPECT_EQ(settings[9].title, QStringLiteral(".Table's own   maxv "));
    EXPECT_EQ(settings[9].value, 12);
    EXPECT_EQ(settings[9].min, -1);
    EXPECT_EQ(settings[9].highText, QStringLiteral("high"));
    EXPECT_EQ(settings[11].value, 20);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 12}) {
        EXPECT_EQ(settings[i].key, before[i].key) << i;
        EXPECT_EQ(settings[i].value, before[i].value) << i;
    }
}
