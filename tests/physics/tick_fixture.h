#pragma once
// A game context ready to run the simulation tick: the game's physics
// parameters, a small walled table built from a scene into its zone tree, one
// corner pocket, and a window whose pause, mode and trails the tests set.
#include <QStringList>
#include <memory>

#include "foundation/log.h"
#include "foundation/vector_math.h"
#include "physics/load_design.h"
#include "physics/scene_for_play.h"
#include "physics/simulation_state.h"
#include "physics/tick_window.h"
#include "scene/material_library.h"
#include "table_load_fixture.h"

class TestTickWindow : public TickWindow {
public:
    int32_t mode() const override { return modeValue; }
    bool PausedGame() const override { return paused; }
    bool BallTrailsChecked() const override { return trails; }
    void ExtendTrails() override { ++trailsExtended; }

    int32_t modeValue = 0;
    bool paused = false;
    bool trails = false;
    int trailsExtended = 0;
};

// Materials of the tick table.
constexpr int16_t kClothMaterial = 1;
constexpr int16_t kCushionMaterial = 2;
// The bed spans x -0.9..0.9 and y -1.8..1.8; the cushions stand on its
// border, kCushionHeight high, facing the bed.
constexpr float kHalfWidth = 0.9f;
constexpr float kHalfLength = 1.8f;
constexpr float kCushionHeight = 0.05f;

// A wall from (x0, y0) to (x1, y1) on the bed, facing left of that direction.
inline void AddWall(clsscene& scene, float x0, float y0, float x1, float y1) {
    AddSkinOver(scene,
                {{x0, y0, 0}, {x1, y1, 0}, {x0, y0, kCushionHeight}, {x1, y1, kCushionHeight}},
                kCushionMaterial);
}

class TickFixture : public TableLoadFixture {
protected:
    TickFixture() {
        ctx.physics.CyclesPerSecond = 40;
        ctx.physics.BallRadius = 0.03125f;
        ctx.physics.Maxv = 6.5f;
        ctx.physics.Maxd = ctx.physics.Maxv / ctx.physics.CyclesPerSecond;
        ctx.physics.gstep = 9.81f / (2.0f * 40 * 40);
        ctx.physics.AccuratePhysics = false;
        ctx.simulation.CueHasStruck = true;
        ctx.cuePose.CueStopped = true;
        InstallTickWindow(&tickWindow);
        // The cloth and the cushions bounce as the library file says (0.5).
        loadmaterials();
        BuildTable();
    }
    ~TickFixture() { InstallTickWindow(nullptr); }

    void BuildTable() {
        auto scene = std::make_shared<clsscene>();
        AddSkinOver(*scene,
                    {{-kHalfWidth, -kHalfLength, 0},
                     {kHalfWidth, -kHalfLength, 0},
                     {-kHalfWidth, kHalfLength, 0},
                     {kHalfWidth, kHalfLength, 0}},
                    kClothMaterial);
        AddWall(*scene, kHalfWidth, kHalfLength, kHalfWidth, -kHalfLength);     // right, faces -x
        AddWall(*scene, -kHalfWidth, -kHalfLength, -kHalfWidth, kHalfLength);   // left, faces +x
        AddWall(*scene, -kHalfWidth, kHalfLength, kHalfWidth, kHalfLength);     // top, faces -y
        AddWall(*scene, kHalfWidth, -kHalfLength, -kHalfWidth, -kHalfLength);   // bottom, faces +y
        scene->UpdateSkins(true);
        InPlay().Scene = scene;
        Table().CollisionVertices = GetVertexPositions(*scene);
        Table().CollisionStrips = GetCollisionStrips(*scene);
        BuildTableZones();

        // A corner pocket near (-0.8, -1.7), its capture circle 6 cm across.
        PocketRecord pocket;
        pocket.Centre = {-0.8f, -1.7f, -0.05f};
        pocket.CaptureRadius = 0.0625f;
        pocket.CaptureRadiusSq = pocket.CaptureRadius * pocket.CaptureRadius;
        ctx.table.Pockets.assign(1, PocketRecord{});
        ctx.table.Pockets.push_back(pocket);
    }

    // The height of a ball resting on the bed.
    float RestZ() const { return ctx.physics.BallRadius + 0.0001f; }

    // Ball i on the bed at (x, y), rolling with velocity (vx, vy) per tick,
    // at rest when both are 0.
    BallRecord& Place(int i, float x, float y, float vx = 0, float vy = 0) {
        if (ctx.table.NumBalls < i) ctx.table.NumBalls = static_cast<int16_t>(i);
        BallRecord& b = ctx.table.Balls[static_cast<size_t>(i)];
        b = BallRecord{};
        b.Name = QStringLiteral("Ball %1").arg(i);
        b.Position = {x, y, RestZ()};
        b.Velocity = {vx, vy, 0};
        b.OnTable = true;
        b.AtRest = vx == 0 && vy == 0;
        b.Supported = true;
        b.Value = 1;
        b.Mass = 0.25f;
        b.Orientation.m11 = b.Orientation.m22 = b.Orientation.m33 = b.Orientation.m44 = 1;
        return b;
    }

    BallRecord& Ball(int i) { return ctx.table.Balls[static_cast<size_t>(i)]; }

    TestTickWindow tickWindow;
};
