#pragma once
// The OpenGL engine with its texture pool and fonts, a view set whose views
// sit on plain picture boxes, and the table in play: a generated quarter
// table, 22 balls, the referee, the cue and a small material library.
#include <QDir>
#include <QImage>
#include <QWidget>
#include <memory>

#include "engine/pooled_gl_fixture.h"
#include "engine/view_set.h"
#include "physics/physics_world.h"
#include "render/make_resources.h"
#include "rules/referee_state.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/table_generator.h"
#include "support/quiet_view_set_host.h"

namespace render_test {

class ResourcesTest : public engine_test::PooledGlTest {
protected:
    void SetUp() override {
        PooledGlTest::SetUp();
        for (const char* name : {"", "mahogany", "leather", "Cushion", "baize"}) {
            Material m;
            m.name = QString::fromLatin1(name);
            m.alpha = 1;
            m.lit = true;
            m.ambient = 0.5f;
            library.entries.push_back(m);
        }
        library.count = 4;
        InstallMaterialLibrary(&library);
        InstallWorld(&world);
        InstallReferee(&referee);
        inPlay.Scene = std::make_shared<clsscene>();
        inPlay.Venue = QStringLiteral("quarter.scn");
        MakeTable(*inPlay.Scene, 3.66f, 1.87f, 0, 0.1f, 0.01f, 0.01f, 0.08f, 0.045f, 0.01f, 0.03f, 0.02f, 0.105f,
                  0.07f, 0.02f, 0.01f, 0.01f, 0.07f, 5, 4);
        referee.CurrentGame.GameType = 2;
        referee.NumReds = 15;
        table.NumBalls = 22;
        for (int i = 1; i <= table.NumBalls; ++i) {
            table.Ball(i).Position = Vec3{-1.2f + 0.1f * float(i), 0.2f * float(i % 3), 0.03125f};
            table.Ball(i).Group = 0;
        }
        area.resize(800, 600);
        views = std::make_unique<ClsViewSet>(*engine, viewHost, viewDrawing);
        engine->SetViews(views.get());
    }
    void TearDown() override {
        engine->SetViews(nullptr);
        views.reset();
        InstallReferee(nullptr);
        InstallWorld(nullptr);
        InstallMaterialLibrary(nullptr);
        PooledGlTest::TearDown();
    }

    // A new visible view of the type on a picture box width x height.
    ClsView& AddView(int32_t type, int width, int height, float OrthoHeight = 0) {
        const int16_t i = static_cast<int16_t>(views->Views() + 1);
        views->SetViews(i);
        ClsView& v = views->view(i);
        v.camera.Setup({0, -0.01f, 3}, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, float(width) / float(height), type,
                       OrthoHeight * 2, OrthoHeight);
        v.visible = true;
        auto* pb = new QWidget(&area);
        pb->resize(width, height);
        v.SetPB(pb, nullptr);
        return v;
    }

    // One directional light from above, on the table and the balls, in
    // place of the scene's lights.
    void LightFromAbove() {
        SceneRecord& data = inPlay.Scene->Data();
        data.Lights.assign(2, SceneLight{});
        data.LightCount = 1;
        SceneLight& light = data.Lights[1];
        light.LightType = 3;
        light.Direction = Vec3Normalize(Vec3{0.2f, 0.3f, -1});
        light.r = light.g = light.b = 0.6f;
        light.AffectsObjects = light.AffectsBalls = true;
    }

    // With FELTMARK_SHOTS naming a folder, the picture is saved there as name.
    static void Save(const QImage& image, const QString& name) {
        const QString folder = qEnvironmentVariable("FELTMARK_SHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        image.save(folder + QStringLiteral("/") + name);
    }

    void Make() {
        ResourceContext ctx{*engine, *pool, *fonts, *views};
        ctx.WithReflections = withReflections;
        ctx.compose = compose;
        MakeResources(res, ctx);
    }

    MaterialLibrary library;
    PhysicsWorld world;
    TableInPlay& inPlay = world.inPlay;
    TableState& table = world.table;
    RefereeState referee;
    CuePose& cue = world.cue;
    QWidget area;
    QuietViewSetHost viewHost;
    ViewDrawing viewDrawing;
    std::unique_ptr<ClsViewSet> views;
    DrawingResources res;
    bool withReflections = false;
    platform::WebBrowser* compose = nullptr;
};

}  // namespace render_test
