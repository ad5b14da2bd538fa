// A scene's lights on the device: restyling the selected lights, the cones,
// and switching between the balls' lights and the table's.
#include <gtest/gtest.h>

#include "render/render_fixture.h"
#include "render/scene_lights.h"

namespace render_test {
namespace {

// Fills a scene's light list by hand, runs the lighting functions on it and reads the outcome both
// from the scene's record and from the log of device calls. Light makes a plain light that differs
// only in what it lights, and the fixture's Lights puts such lights into the scene. Scene lights
// count from 1 and device lights from 0, so scene light 3 shows up in the log as device light 2.
SceneLight Light(bool balls, bool objects) {
    SceneLight l;
    l.LightType = 1;
    l.Range = 5;
    l.r = l.g = l.b = l.a = 1;
    l.AffectsBalls = balls;
    l.AffectsObjects = objects;
    return l;
}

class SceneLightsTest : public RenderTest {
protected:
    void Lights(std::initializer_list<SceneLight> lights) {
        SceneRecord& data = scene.Data();
        // Entry 0 is a filler that LightCount leaves out: three lights give four entries and a
        // count of 3.
        data.Lights.assign(1, SceneLight{});
        for (const SceneLight& l : lights) data.Lights.push_back(l);
        data.LightCount = static_cast<int16_t>(lights.size());
    }
    QStringList Enables() { return Log().Matching(QStringLiteral("LightEnable")); }

    clsscene scene;
};

TEST_F(SceneLightsTest, ApplyLightRestylesOnlyTheSelectedLights) {
    SceneLight kept = Light(false, true);
    kept.Position = {1, 2, 3};
    kept.Direction = {0, 0, -1};
    kept.name = QStringLiteral("lamp");
    SceneLight chosen = kept;
    chosen.Selected = true;
    Lights({kept, chosen, chosen});

    // Differs from the lamps in every field checked below, including the position, direction and
    // name that must not be copied, so one field too many or too few shows.
    SceneLight style = Light(true, false);
    style.LightType = 2;
    style.Range = 9;
    style.ConeA = 0.8f;
    style.ConeB = 0.3f;
    style.r = 0.1f, style.g = 0.2f, style.b = 0.3f, style.a = 0.4f;
    style.Position = {7, 7, 7};
    style.Direction = {1, 0, 0};
    style.name = QStringLiteral("other");
    ApplyLight(*engine, scene, style);

    const SceneRecord& data = scene.Data();
    EXPECT_EQ(data.Lights[1].LightType, 1);
    EXPECT_TRUE(data.Lights[1].AffectsObjects);
    for (int i : {2, 3}) {
        const SceneLight& l = data.Lights[static_cast<size_t>(i)];
        EXPECT_EQ(l.LightType, 2);
        EXPECT_EQ(l.Range, 9);
        EXPECT_EQ(l.ConeA, 0.8f);
        EXPECT_EQ(l.ConeB, 0.3f);
        EXPECT_EQ((std::array{l.r, l.g, l.b, l.a}), (std::array{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_TRUE(l.AffectsBalls);
        EXPECT_FALSE(l.AffectsObjects);
        // Where it stands, where it points and its name stay.
        EXPECT_EQ(l.Position.y, 2);
        EXPECT_EQ(l.Direction.z, -1);
        EXPECT_EQ(l.name, QStringLiteral("lamp"));
    }
    // Sent as the device lights 0 to 2, the smaller cone inside.
    EXPECT_EQ(Log().Count(QStringLiteral("SetLight")), 3);
    // Device light 2 is scene light 3, one of the two restyled, so the new cones have reached the
    // device and not just the record.
    EXPECT_FLOAT_EQ(Log().lights[2].Theta, 0.3f);
    EXPECT_FLOAT_EQ(Log().lights[2].Phi, 0.8f);
}

TEST_F(SceneLightsTest, NothingSelectedStillSendsEveryLight) {
    Lights({Light(true, true), Light(false, true)});
    // A copy taken before the call; a style that lights nothing would turn AffectsBalls off if it
    // were wrongly applied.
    const SceneRecord before = scene.GetSceneData();
    ApplyLight(*engine, scene, Light(false, false));
    EXPECT_EQ(scene.Data().Lights[1].AffectsBalls, before.Lights[1].AffectsBalls);
    EXPECT_EQ(Log().Count(QStringLiteral("SetLight")), 2);
}

TEST_F(SceneLightsTest, BallLightingSwitchesEachLightByWhatItLights) {
    // The four combinations of the two flags. Each light gets a call in both modes, even the
    // third, which stays on, and the fourth, which stays off.
    Lights({Light(true, false), Light(false, true), Light(true, true), Light(false, false)});
    ApplyAllLights(*engine, scene);
    // Drops the calls made while the lights were sent, leaving only the switching to compare.
    Log().calls.clear();
    BallLighting(*engine, scene, true);
    EXPECT_EQ(Enables(), (QStringList{"LightEnable 0 1", "LightEnable 1 0", "LightEnable 2 1", "LightEnable 3 0"}));
    Log().calls.clear();
    BallLighting(*engine, scene, false);
    EXPECT_EQ(Enables(), (QStringList{"LightEnable 0 0", "LightEnable 1 1", "LightEnable 2 1", "LightEnable 3 0"}));
}

TEST_F(SceneLightsTest, NoLightsSwitchesNothing) {
    Lights({});
    ApplyAllLights(*engine, scene);
    BallLighting(*engine, scene, true);
    EXPECT_EQ(Log().Count(QStringLiteral("SetLight")), 0);
    EXPECT_TRUE(Enables().isEmpty());
}

}  // namespace
}  // namespace render_test
