// The cached setters, transforms, materials and lights on a recording device.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera_state.h"
#include "engine/cls_camera.h"
#include "engine/dx_colours.h"
#include "engine/engine_fixture.h"
#include "foundation/profiler.h"
#include "platform/gfx/d3dx_math.h"
#include "scene/material_library.h"
#include "scene/scene_record.h"

namespace engine_test {
namespace {

// One cached setter: how to call it with one of two values, with or without
// force, and the device call each value makes.
struct CachedSetter {
    // Printed with a failed check, to tell which row of the table it came from.
    const char* name;
    // Here which is 0 or 1 and picks one of two different values; it is not the value itself.
    std::function<void(ClsD3dEngine&, int which, bool force)> call;
    // The device log's exact text for each value, indexed by which.
    QString sent[2];
    // False where the setter takes no force argument. The lambda then ignores the flag, and the
    // forced part of the test is skipped.
    bool hasForce;
};

// Each row gives a setter two distinct values and the log lines they cause. CullMode, for example,
// sends 1 for which 0 and 2 for which 1. A setter added here is covered by the test below without
// further code.
std::vector<CachedSetter> CachedSetters() {
    return {
        {"Lighting", [](ClsD3dEngine& e, int w, bool f) { e.Lighting(w == 1, f); },
         {QStringLiteral("SetRenderState 137 0"), QStringLiteral("SetRenderState 137 1")}, true},
        {"SpecularEnable", [](ClsD3dEngine& e, int w, bool f) { e.SpecularEnable(w == 1, f); },
         {QStringLiteral("SetRenderState 29 0"), QStringLiteral("SetRenderState 29 1")}, true},
        {"CullMode", [](ClsD3dEngine& e, int w, bool f) { e.CullMode(w == 1 ? 2 : 1, f); },
         {QStringLiteral("SetRenderState 22 1"), QStringLiteral("SetRenderState 22 2")}, true},
        {"SetFVF", [](ClsD3dEngine& e, int w, bool f) { e.SetFVF(w == 1 ? 322 : 66, f); },
         {QStringLiteral("SetVertexShader 66"), QStringLiteral("SetVertexShader 322")}, true},
        {"SetAlphaArg", [](ClsD3dEngine& e, int w, bool f) { e.SetAlphaArg(w == 1 ? 2 : 0, f); },
         {QStringLiteral("SetTextureStageState 0 5 0"), QStringLiteral("SetTextureStageState 0 5 2")}, true},
        {"SetBlending", [](ClsD3dEngine& e, int w, bool) { e.SetBlending(w == 1 ? 1 : 0); },
         {QStringLiteral("SetRenderState 151 0"), QStringLiteral("SetRenderState 151 1")}, false},
        {"zbuffer", [](ClsD3dEngine& e, int w, bool) { e.zbuffer(w == 1); },
         {QStringLiteral("SetRenderState 7 0"), QStringLiteral("SetRenderState 7 1")}, false},
    };
}

TEST_F(EngineTest, CachedSettersSkipARepeatedValueUnlessForced) {
    Create();
    for (const CachedSetter& s : CachedSetters()) {
        // Make the cache hold value 0 first.
        s.call(*engine, 1, false);
        // Going to 1 and then to 0 leaves the cache at 0 whatever the creation of the device had
        // put there. The log is emptied afterwards, so these calls are not counted.
        s.call(*engine, 0, false);
        Log().calls.clear();

        s.call(*engine, 0, false);
        EXPECT_TRUE(Log().calls.isEmpty()) << s.name;
        // The first call changes 0 to 1 and goes out; the second repeats it and is dropped. Two
        // calls therefore leave one log line.
        s.call(*engine, 1, false);
        s.call(*engine, 1, false);
        EXPECT_EQ(Log().calls, QStringList{s.sent[1]}) << s.name;
        if (s.hasForce) {
            Log().calls.clear();
            // The cache already holds 1, yet both calls must reach the device, so force has to
            // pass by the comparison each time.
            s.call(*engine, 1, true);
            s.call(*engine, 1, true);
            EXPECT_EQ(Log().calls, (QStringList{s.sent[1], s.sent[1]})) << s.name;
        }
    }
}

TEST_F(EngineTest, SetAlphaArgRemembersTheValueItSkipped) {
    Create();
    engine->SetAlphaArg(2, true);
    // Repeats the cached 2 without force, so it adds nothing to the log; the 3 that follows does.
    engine->SetAlphaArg(2);
    engine->SetAlphaArg(3);
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetTextureStageState 0 5 2"),
                                        QStringLiteral("SetTextureStageState 0 5 3")}));
    EXPECT_EQ(engine->Cache().AlphaArg, 3);
}

TEST_F(EngineTest, AlphaBlendNormaliseNormalsAndTheUncachedSettersAlwaysReachTheDevice) {
    Create();
    engine->AlphaBlend(true);
    engine->AlphaBlend(true);
    engine->NormaliseNormals(false);
    engine->NormaliseNormals(false);
    engine->zwrite(false);
    // One call sets three texture stage states, 16, 17 and 18, to the same value. That is why the
    // twelve engine calls here make fourteen log lines.
    engine->SetFilter(1, false);
    engine->SetStageState(D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
    engine->EdgeAntialias(true);
    // On and off send different values of the same state: 2 for wireframe, 3 for filled.
    engine->Wireframe(true);
    engine->Wireframe(false);
    // The value is a bit mask and goes through unchanged: 3 = 1 + 2 switches on planes 0 and 1.
    engine->ClipPlaneEnable(3);
    // The log line holds the plane's index but not its four coefficients, so those are not checked
    // here.
    engine->SetClipPlane(1, Plane{0, 0, 1, 0});
    EXPECT_EQ(Log().calls,
              (QStringList{QStringLiteral("SetRenderState 27 1"), QStringLiteral("SetRenderState 27 1"),
                           QStringLiteral("SetRenderState 143 0"), QStringLiteral("SetRenderState 143 0"),
                           QStringLiteral("SetRenderState 14 0"),
                           QStringLiteral("SetTextureStageState 0 16 1"),
                           QStringLiteral("SetTextureStageState 0 17 1"),
                           QStringLiteral("SetTextureStageState 0 18 1"),
                           QStringLiteral("SetTextureStageState 0 13 4"),
                           QStringLiteral("SetRenderState 40 1"), QStringLiteral("SetRenderState 8 2"),
                           QStringLiteral("SetRenderState 8 3"), QStringLiteral("SetRenderState 152 3"),
                           QStringLiteral("SetClipPlane 1")}));
    // The cache records these two values although they do not hold back a repeated call.
    EXPECT_EQ(engine->Cache().AlphaBlend, true);
    EXPECT_EQ(engine->Cache().NormaliseNormals, false);
}

TEST_F(EngineTest, EveryCachedStateIsUnknownAfterTheDeviceIsMadeOrReset) {
    // A new engine's cache holds zeros, but a new device has defaults of its
    // own: the first call of each setter goes out, zero or not (creation
    // itself sends SetBlending(0), see the creation test).
    Create();
    engine->SpecularEnable(false);
    engine->SetAlphaArg(0);
    engine->zbuffer(true);  // just sent by the creation itself
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetRenderState 29 0"),
                                        QStringLiteral("SetTextureStageState 0 5 0")}));

    // Gives these two entries a known value, so that finding them empty after the reset proves
    // they were cleared.
    engine->AlphaBlend(false);
    engine->NormaliseNormals(false);
    // A second call on the same engine is the reset case.
    ASSERT_TRUE(engine->InitialiseDevice(false, 640, 480, nullptr, root->mode));
    const RenderStateCache& cache = engine->Cache();
    // An empty optional means the device's value is unknown. It equals no value, so the next call
    // of a cached setter goes out.
    EXPECT_FALSE(cache.Texture.has_value());
    EXPECT_FALSE(cache.AlphaArg.has_value());
    EXPECT_FALSE(cache.AlphaBlend.has_value());
    EXPECT_FALSE(cache.NormaliseNormals.has_value());
    EXPECT_FALSE(cache.Specular.has_value());
    Log().calls.clear();
    // Both values were already sent before the reset. Had the cache survived, these calls would be
    // skipped and the device left with its own defaults.
    engine->SpecularEnable(false);
    engine->SetAlphaArg(0);
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetRenderState 29 0"),
                                        QStringLiteral("SetTextureStageState 0 5 0")}));
}

TEST_F(EngineTest, SetWorldNeedsADeviceAndApplyCameraSendsViewAndProjection) {
    Matrix m;
    D3DXMatrixTranslation(m, 1, 2, 3);
    // Callers may set a world matrix before the device is made; the call is then dropped, not kept
    // for later.
    EXPECT_NO_THROW(engine->SetWorld(1, m));  // no device: nothing happens
    Create();
    engine->SetWorld(1, m);
    // World matrices start at transform 256, so index 1 becomes 256 + 1 = 257.
    EXPECT_EQ(Log().calls, QStringList{QStringLiteral("SetTransform 257")});
    // The translation lies in the fourth row, so m42 holds the y part, 2.
    EXPECT_EQ(Log().transforms[257].m42, 2);

    CameraState cameras;
    // Installed before the camera is set up and taken out at the end, since the state is a local
    // that dies with the test.
    InstallCameras(&cameras);
    ClsCamera camera;
    camera.Setup({0, -3, 1}, {0, 0, 0}, {0, 0, 1}, 0.1f, 50, 0.9f, 1.5f, 1);
    Log().calls.clear();
    engine->ApplyCamera(camera, false);
    // Transform 2 is the view and 3 the projection; the world matrix is not touched.
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetTransform 2"), QStringLiteral("SetTransform 3")}));
    const Matrix view = camera.ViewMatrix(false);
    const Matrix projection = camera.ProjectionMatrix(false);
    // Walks all sixteen elements by row and column: i = 6 is row 1, column 2. Exact equality is
    // right here, because the device should receive the very matrices the camera computes for the
    // same flag.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Log().transforms[2].at(i / 4, i % 4), view.at(i / 4, i % 4));
        EXPECT_EQ(Log().transforms[3].at(i / 4, i % 4), projection.at(i / 4, i % 4));
    }
    InstallCameras(nullptr);
}

TEST(DxColours, ColoursAndMaterialsAreBuiltAsTheDeviceTakesThem) {
    // Alpha comes first, then red, green and blue. With alpha 255 the signed value is negative,
    // hence the cast before comparing.
    EXPECT_EQ(static_cast<uint32_t>(MakeColour(255, 1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(MakeColour(0, 255, 255, 255), 0x00FFFFFF);
    const ColourValue v = MakeColourValue(0.1f, 0.2f, 0.3f, 0.4f);
    // The order is the same as for MakeColour: the first argument, 0.1, is alpha and the second is
    // red.
    EXPECT_EQ(v.r, 0.2f);
    EXPECT_EQ(v.a, 0.1f);
    // The arguments are alpha, red, green, blue, specular power and ambient strength.
    const D3DMaterial m = MakeMaterial(0.5f, 1, 0.5f, 0.25f, 20, 0.4f);
    EXPECT_EQ(m.Diffuse.g, 0.5f);
    EXPECT_EQ(m.Diffuse.a, 0.5f);
    // Ambient is each colour times the ambient strength: 1 * 0.4 = 0.4 for red and 0.25 * 0.4 =
    // 0.1 for blue. Alpha is not scaled and stays 0.5.
    EXPECT_FLOAT_EQ(m.Ambient.r, 0.4f);
    EXPECT_FLOAT_EQ(m.Ambient.b, 0.1f);
    EXPECT_EQ(m.Ambient.a, 0.5f);
    // No argument supplies the specular colour: 0.9 with alpha 1 is fixed, and the power alone
    // carries the material's strength.
    EXPECT_EQ(m.Specular.r, 0.9f);
    EXPECT_EQ(m.Specular.a, 1.0f);
    EXPECT_EQ(m.Emissive.r, 0.0f);
    EXPECT_EQ(m.Emissive.a, 0.5f);
    EXPECT_EQ(m.Power, 20);
}

class MaterialTest : public EngineTest {
protected:
    MaterialTest() {
        // Four entries for three materials: numbering starts at 1 and entry 0 is left unused. The
        // size is settled before references to entries are taken, as a later resize could leave
        // them dangling.
        library.entries.resize(4);
        library.count = 3;
        Material& unlit = library.entries[1];
        unlit.lit = false;
        unlit.texture = QStringLiteral("pics\\cloth.png");
        unlit.alpha = 1;
        unlit.red = 0.5f;
        unlit.specular = 30;
        unlit.ambient = 0.5f;
        Material& dull = library.entries[2];
        dull.lit = true;
        dull.specular = 0;
        Material& shiny = library.entries[3];
        shiny.lit = true;
        shiny.specular = 12;
        InstallMaterialLibrary(&library);
    }
    // Runs before the library member is destroyed and before the base class takes the engine down,
    // so no pointer to a dead library stays installed.
    ~MaterialTest() override { InstallMaterialLibrary(nullptr); }
    MaterialLibrary library;
};

TEST_F(MaterialTest, AnUnlitMaterialWithATextureLeavesSpecularAlone) {
    Create();
    // With specular known to be on, a call that switched it off would show in the log.
    engine->SpecularEnable(true);
    Log().calls.clear();
    // The counter may already hold calls from earlier, so the test compares the difference.
    const int32_t callsBefore = ProfileRecord(ProfileId::SetMyMaterial).calls;
    engine->SetMyMaterial(1);
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetRenderState 137 0"), QStringLiteral("SetMaterial")}));
    // The texture is asked of the pool, not of the device, so it appears in events. The 0 at the
    // end says it was not forced.
    EXPECT_EQ(events, QStringList{QStringLiteral("SetTexture pics\\cloth.png 0")});
    EXPECT_EQ(Log().material.Diffuse.r, 0.5f);
    // Red 0.5 times ambient strength 0.5 gives 0.25.
    EXPECT_EQ(Log().material.Ambient.r, 0.25f);
    EXPECT_EQ(Log().material.Power, 30);
    EXPECT_EQ(ProfileRecord(ProfileId::SetMyMaterial).calls, callsBefore + 1);
}

TEST_F(MaterialTest, LitMaterialsSetSpecularByTheirStrength) {
    Create();
    // Puts a known "off" in the cache, so the lit material's switch to "on" has to reach the
    // device.
    engine->Lighting(false);
    Log().calls.clear();
    engine->SetMyMaterial(3);
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetRenderState 137 1"), QStringLiteral("SetMaterial"),
                                        QStringLiteral("SetRenderState 29 1")}));
    Log().calls.clear();
    // Lighting is on from the material before, so no lighting call is repeated. A strength of 0
    // switches specular off, where 12 switched it on.
    engine->SetMyMaterial(2);
    EXPECT_EQ(Log().calls, (QStringList{QStringLiteral("SetMaterial"), QStringLiteral("SetRenderState 29 0")}));
    EXPECT_TRUE(events.isEmpty());  // no texture: the bound one stays
}

TEST_F(MaterialTest, AnIndexOutsideTheLibraryIsASubscriptError) {
    Create();
    try {
        // The library's entries run from 0 to 3, so 4 is the first index past the end.
        engine->SetMyMaterial(4);
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        // Error number 9 is the subscript error of the test's name. Another type of exception
        // would not be caught here and would fail the test.
        EXPECT_EQ(e.Number(), 9);
    }
}

TEST_F(EngineTest, SetupLightingSendsTheScenesLightsAndTheSharedStates) {
    Create();
    // Lights are numbered from 1 like the materials, and light i goes to device slot i - 1. Entry
    // 0 is not sent.
    std::vector<SceneLight> lights(4);
    SceneLight& spot = lights[1];
    spot.LightType = 2;
    spot.r = 1, spot.g = 0.5f, spot.b = 0.25f, spot.a = 0.3f;
    spot.Position = {1, 2, 3};
    spot.Direction = {0, 0, -1};
    spot.Range = 4;
    spot.ConeA = 0.8f;
    spot.ConeB = 0.5f;
    spot.AffectsObjects = true;
    SceneLight& point = lights[2];
    point.LightType = 1;
    // A range of 0 has no reciprocal, which makes this the special case for the attenuation
    // checked at the end.
    point.Range = 0;
    // The device light follows AffectsObjects: this one is sent but left disabled, and
    // AffectsBalls does not change that.
    point.AffectsObjects = false;
    point.AffectsBalls = true;
    lights[3].LightType = 3;  // beyond n: left alone

    // Makes the cached lighting state "off", so that switching it on during the setup shows up in
    // the log.
    engine->Lighting(false);
    Log().calls.clear();
    engine->setupLighting(lights, 2);
    // Two shared states come first, then each light is set before it is enabled or disabled, and
    // lighting itself is switched on after the last light. The -1 is 0xFFFFFFFF read as a signed
    // number, which is white.
    EXPECT_EQ(Log().calls,
              (QStringList{QStringLiteral("SetRenderState 139 -1"), QStringLiteral("SetRenderState 9 2"),
                           QStringLiteral("SetLight 0"), QStringLiteral("LightEnable 0 1"),
                           QStringLiteral("SetLight 1"), QStringLiteral("LightEnable 1 0"),
                           QStringLiteral("SetRenderState 137 1"), QStringLiteral("SetRenderState 19 5"),
                           QStringLiteral("SetRenderState 20 6"), QStringLiteral("SetRenderState 15 1"),
                           QStringLiteral("SetRenderState 24 5"), QStringLiteral("SetRenderState 25 7"),
                           QStringLiteral("SetTextureStageState 0 15 0"),
                           QStringLiteral("SetTextureStageState 0 13 1"),
                           QStringLiteral("SetTextureStageState 0 14 1")}));
    const D3DLight& s = Log().lights[0];
    EXPECT_EQ(s.Type, 2);
    EXPECT_EQ(s.Diffuse.g, 0.5f);
    // The scene light's own alpha of 0.3 is not passed on; the device light gets 1.
    EXPECT_EQ(s.Diffuse.a, 1.0f);
    EXPECT_EQ(s.Specular.b, 0.25f);
    EXPECT_EQ(s.Ambient.r, 0.0f);
    EXPECT_EQ(s.Position.y, 2);
    EXPECT_EQ(s.Direction.z, -1);
    EXPECT_EQ(s.Range, 4);
    EXPECT_EQ(s.Falloff, 1.0f);
    EXPECT_EQ(s.Attenuation0, 0.2f);
    // The linear attenuation is one over the range: 1 / 4 = 0.25.
    EXPECT_EQ(s.Attenuation1, 0.25f);
    EXPECT_EQ(s.Attenuation2, 0.0f);
    // Theta, the inner cone, comes from ConeB and Phi, the outer one, from ConeA. Direct3D wants
    // the inner angle no larger than the outer, as 0.5 and 0.8 are here.
    EXPECT_EQ(s.Theta, 0.5f);
    EXPECT_EQ(s.Phi, 0.8f);
    // For range 0 a large fixed value stands in for the reciprocal, so there is no division by
    // zero.
    EXPECT_EQ(Log().lights[1].Attenuation1, 100000.0f);
    // The setup also leaves its name in the run's log, apart from the device's call log.
    EXPECT_TRUE(LogLines().contains(QStringLiteral("setupLighting")));
}

}  // namespace
}  // namespace engine_test
