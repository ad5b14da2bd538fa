// The balls' reflection pictures and shells on the recording device: the
// five passes' cameras and cells, who is left out of a picture and who gets
// a shell, the shell's placement, the device put back, the targets made
// again after a reset and a slot out of range.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <cmath>

#include "engine/cls_view.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/ball_reflections.h"
#include "render/make_resources.h"
#include "render/render_fixture.h"
#include "render/scene_meshes.h"
#include "render/table_markings.h"
#include "render/table_targets.h"
#include "render/quiet_drawing_window.h"
#include "render/view_passes.h"
#include "render/view_renderer.h"
#include "scene/reflection_surface.h"
#include "context/game_context.h"
#include "support/quiet_view_passes.h"

namespace {

// Nothing in this fixture hands the value to the renderer. The near planes and the shell scale
// expected below hold only while it equals the radius the renderer works with.
constexpr float kReflectingBallR = 0.03125f;

// What the device held when a pass drew its guides: once per flip.
struct PassSeen {
    Viewport viewport;
    Matrix view, projection;
    int firstCall = 0;  // index into the device's call log
};

// The shells as the game draws them, and each pass noted at its guides.
class ReflectionPasses : public QuietViewPasses {
public:
    // The device comes as a reference to the fixture's pointer because that pointer is still null
    // when this object is built. SetUp fills it in, and the guides then read the current one.
    ReflectionPasses(engine_test::DeviceLog& log, platform::Direct3DDevice*& device) : log_(log), device_(device) {}
    // Forwards to the real shell drawing. The leading :: is needed because the plain name would
    // find this member and hide the free function.
    void MirrorBalls(ClsCamera& cam, int16_t ExcludeBall) override {
        ::MirrorBalls(*parts, *targets, cam, ExcludeBall);
    }
    // Uses the guides hook as a marker inside a pass, when its viewport and matrices are already
    // set. The log's length at that moment becomes firstCall, so the entry at that index is the
    // first one made after the guides.
    void drawTrajectories(int16_t) override {
        // Thrown before the push, so a failing pass leaves no entry in seen.
        if (failGuides) throw ProgramError(QStringLiteral("Invalid procedure call"), 5);
        seen.push_back({device_->GetViewport(), device_->GetTransform(D3DTS_VIEW),
                        device_->GetTransform(D3DTS_PROJECTION), static_cast<int>(log_.calls.size())});
    }
    // Both pointers stay null until SetUp fills them, and MirrorBalls dereferences them unchecked,
    // so no picture may be drawn before that.
    FrameParts* parts = nullptr;
    TableTargets* targets = nullptr;
    std::vector<PassSeen> seen;
    bool failGuides = false;

private:
    engine_test::DeviceLog& log_;
    platform::Direct3DDevice*& device_;
};

class BallReflectionsTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Makes the targets known to the engine; the test that calls ReleaseResources relies on
        // this to see them let go.
        engine->SetTableResources(&targets);
        device = engine->d3ddevice.get();
        passes.parts = &renderer.Parts();
        passes.targets = &targets;
        ctx.table.NumBalls = 4;
        // The balls stand in a row along x at 0.2, 0.4, 0.6 and 0.8, resting on the plane z = 0,
        // so ball 3 has its centre at (0.6, 0, 0.03125).
        for (int i = 1; i <= 4; ++i) {
            ctx.table.Ball(i).Position = {0.2f * float(i), 0, kReflectingBallR};
            ctx.table.Ball(i).OnTable = true;
        }
        view.camera.Setup({-1, 0, 0.3f}, {1, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1.33f, 3);
        clsscene surface;
        MakeReflectionMesh(surface);
        surface.optimize(0.01f, false);
        std::vector<bool> used;
        res.ReflectionMesh = ConvertToMesh3(surface, *engine, kMeshVertexFvf, false, {}, 0, true, used, false,
                                            QString(), false);
        ctx.cuePose.Butt = {-1.2f, 0, 0.3f};
        // Drops what the setup itself logged, so the tests can count textures and clears from
        // zero.
        Log().calls.clear();
    }

    // The ball gives both the camera position and the index to leave out of the picture. Slot and
    // ball are separate, so a slot can be redrawn for another ball.
    void Picture(int16_t slot, int16_t ball) {
        MakeReflectionTexture(renderer, targets, slot, ctx.table.Ball(ball).Position, eye, view, 1, ball);
    }
    // The calls of pass p (0 to 4) of the last picture.
    QStringList PassCalls(size_t p) const {
        // Each complete picture adds five entries to seen, so the last five belong to the latest
        // one. After two pictures the size is 10 and pass 0 is entry 5. The slice runs from one
        // pass's guides to the next one's, so it also holds the next pass's camera setup. The log
        // must not be cleared in between, as firstCall indexes into it.
        const size_t first = passes.seen.size() - 5;
        const int from = passes.seen[first + p].firstCall;
        const int to = p + 1 < 5 ? passes.seen[first + p + 1].firstCall : static_cast<int>(root->log->calls.size());
        return root->log->calls.mid(from, to - from);
    }
    // Shells drawn: each binds its picture on the device itself.
    static int Shells(const QStringList& calls) {
        return static_cast<int>(calls.filter(QStringLiteral("SetTexture 0 set")).size());
    }
    // Ball quads drawn by the atlas pass (two triangles each): the draw of
    // flat textured vertices straight after the guides.
    static int BallQuads(const QStringList& calls) {
        // The log line reads name, primitive type, count and so on up to the stride, so field 2 is
        // the triangle count: 6 triangles give 3 quads. The first matching draw decides, and 0
        // means there was none.
        const QString draw = QStringLiteral("DrawPrimitiveUP %1 ").arg(D3DPT_TRIANGLELIST);
        const QString stride = QStringLiteral(" %1").arg(sizeof(TexVertex));
        for (const QString& c : calls)
            if (c.startsWith(draw) && c.endsWith(stride)) return c.section(QLatin1Char(' '), 2, 2).toInt() / 2;
        return 0;
    }

    GameContext ctx;
    DrawingResources res;
    TableMarks marks;
    render_test::QuietDrawingWindow drawingWindow;
    platform::Direct3DDevice* device = nullptr;
    ReflectionPasses passes{*root->log, device};
    SceneImposters imposters;
    TableTargets targets;
    ClsView view;
    // Starts at the same point as the view's camera. It is a separate value, so a test can move
    // the eye and leave the view alone.
    Vec3 eye{-1, 0, 0.3f};
    // Declared last because its initialiser uses the members above, and members are built in the
    // order they are declared.
    TableRenderer renderer{FrameParts{*engine, pool, res, marks, drawingWindow, passes, imposters, true}};
};

Matrix LookAt(const Vec3& eye, const Vec3& at, const Vec3& up) {
    Matrix m;
    D3DXMatrixLookAtLH(m, eye, at, up);
    return m;
}

// Walks the matrix as sixteen floats in a row from m11, so it depends on Matrix having no gaps
// between its elements.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, const char* what) {
    const float* x = &a.m11;
    const float* y = &b.m11;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(x[i], y[i], 1e-5) << what << " element " << i;
}

TEST_F(BallReflectionsTest, FivePassesFromTheBallIntoTheirCells) {
    Picture(2, 3);
    ASSERT_EQ(passes.seen.size(), 5u);
    // The axes are worked out by hand. With the eye at (-1, 0, 0.3) and the ball at (0.6, 0,
    // 0.03125), D is about (0.986, 0, -0.166), S is (0, -1, 0) and U is about (0.166, 0, 0.986).
    const Vec3 B = ctx.table.Ball(3).Position;
    const Vec3 D = Vec3Normalize(Vec3Sub(B, eye));
    const Vec3 S = Vec3Normalize(Vec3Cross(D, {0, 0, 1}));
    const Vec3 U = Vec3Normalize(Vec3Cross(S, D));
    // All five cameras sit at the ball's centre and look back at the eye, along U, to either side
    // along S, and against U. The two that look along U take D as their up vector, since U would
    // be parallel to the view direction. The last one has its own near and far planes, 0.5 radii
    // and 0.8.
    struct Expected {
        Viewport cell;
        Vec3 focus, up;
        float near, far;
    } expected[] = {
        {{0, 0, 85, 128, 0, 1}, eye, {0, 0, 1}, 0.8f * kReflectingBallR, 77},
        {{85, 0, 85, 128, 0, 1}, Vec3Add(B, U), D, 0.8f * kReflectingBallR, 77},
        {{171, 0, 84, 128, 0, 1}, Vec3Sub(B, S), U, 0.8f * kReflectingBallR, 77},
        {{0, 128, 85, 127, 0, 1}, Vec3Add(B, S), U, 0.8f * kReflectingBallR, 77},
        {{85, 128, 85, 127, 0, 1}, Vec3Sub(B, U), D, 0.5f * kReflectingBallR, 0.8f},
    };
    for (size_t p = 0; p < 5; ++p) {
        SCOPED_TRACE(p + 1);
        const PassSeen& s = passes.seen[p];
        EXPECT_EQ(s.viewport.X, expected[p].cell.X);
        EXPECT_EQ(s.viewport.Y, expected[p].cell.Y);
        EXPECT_EQ(s.viewport.Width, expected[p].cell.Width);
        EXPECT_EQ(s.viewport.Height, expected[p].cell.Height);
        ExpectMatrixNear(s.view, LookAt(B, expected[p].focus, expected[p].up), "view");
        Matrix projection;
        // The field of view is a right angle with aspect 1, although the cells are 85 by 128, so
        // each picture is squeezed sideways into its cell.
        D3DXMatrixPerspectiveFovLH(projection, 1.5707964f, 1, expected[p].near, expected[p].far);
        ExpectMatrixNear(s.projection, projection, "projection");
    }
    // The picture is made, cleared once to transparent black, and drawn.
    const QStringList& calls = Log().calls;
    EXPECT_EQ(calls.filter(QStringLiteral("CreateTexture 256 256")).size(), 1);
    EXPECT_EQ(calls.filter(QStringLiteral("CreateDepthStencilSurface 256 256 %1").arg(D3DFMT_D24X8)).size(), 1);
    // Direct3D clears only inside the current viewport, so a single clear reaches all five cells
    // only with the full 256 by 256 viewport set. The check for that viewport finds the call
    // anywhere in the log and does not prove the order.
    EXPECT_EQ(calls.filter(QStringLiteral("Clear ")), (QStringList{QStringLiteral("Clear 1 3 0")}));
    EXPECT_TRUE(calls.contains(QStringLiteral("SetViewport 0 0 256 256")));
}

// With D = (0, 0, -1) the cross product with (0, 0, 1) is zero, so the usual side axis vanishes
// and the cameras need another one.
TEST_F(BallReflectionsTest, LookingStraightDownTheCamerasStayWhole) {
    eye = {0.6f, 0, 2};  // right above ball 3
    Picture(1, 3);
    ASSERT_EQ(passes.seen.size(), 5u);
    for (const PassSeen& s : passes.seen) {
        const float* m = &s.view.m11;
        for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(m[i]));
        // A proper view matrix only rotates and moves, so its determinant has size 1, while a
        // collapsed axis would bring it to 0. The bound of 0.5 tells the two apart.
        EXPECT_GT(std::fabs(D3DXMatrixDeterminant(s.view)), 0.5f);
    }
}

TEST_F(BallReflectionsTest, TheReflectingBallAndLaterSlotsAreLeftOutOfAPicture) {
    // Slots as the view renderer hands them out: ball 1 slot 1, ball 2
    // slot 2, ball 3 slot 3, ball 4 none.
    for (int i = 1; i <= 4; ++i) res.DrawnBalls.Ball(i).ReflectionSlot = 0;
    // The expected shells are the slots handed out before this picture: none for the first, ball
    // 1's for the second, those of balls 1 and 2 for the third.
    struct Step {
        int16_t slot, ball;
        int shells;
    } steps[] = {{1, 1, 0}, {2, 2, 1}, {3, 3, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.slot);
        Picture(s.slot, s.ball);
        // Set only after the picture is drawn, so later balls still have slot 0 while it is made.
        // Setting all slots up front would not show this order.
        res.DrawnBalls.Ball(s.ball).ReflectionSlot = s.slot;
        for (size_t p = 0; p < 5; ++p) {
            const QStringList calls = PassCalls(p);
            EXPECT_EQ(Shells(calls), s.shells) << "pass " << p + 1;
            EXPECT_EQ(BallQuads(calls), 3) << "pass " << p + 1;  // four balls, the reflecting one left out
        }
    }
}

TEST_F(BallReflectionsTest, ShellsOnlyForBallsWithASlotAndNotTheExcludedOne) {
    res.DrawnBalls.Ball(1).ReflectionSlot = 1;
    res.DrawnBalls.Ball(2).ReflectionSlot = 0;
    res.DrawnBalls.Ball(3).ReflectionSlot = 2;
    res.DrawnBalls.Ball(4).ReflectionSlot = 3;
    // Every slot in use needs a picture to bind. Which ball it was taken from does not matter
    // here, as only the shells are counted.
    for (int16_t slot = 1; slot <= 3; ++slot) Picture(slot, slot);
    // Excluding 0 leaves out no ball, and excluding ball 2 changes nothing because it has no slot.
    // Ball 3 has one, so 3 shells become 2.
    struct Case {
        int16_t exclude;
        int shells;
    } cases[] = {{0, 3}, {2, 3}, {3, 2}};
    for (const Case& c : cases) {
        Log().calls.clear();
        MirrorBalls(renderer.Parts(), targets, view.camera, c.exclude);
        EXPECT_EQ(Shells(Log().calls), c.shells) << c.exclude;
        // Stage 0's alpha is the texture's alone afterwards.
        EXPECT_EQ(Log().calls.filter(QStringLiteral("SetTextureStageState 0 %1 ").arg(D3DTSS_ALPHAOP)).value(0),
                  QStringLiteral("SetTextureStageState 0 %1 %2").arg(D3DTSS_ALPHAOP).arg(D3DTOP_SELECTARG1));
    }
    // The shells' material: grey, a fifth opaque, a sharp highlight.
    EXPECT_FLOAT_EQ(Log().material.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(Log().material.Diffuse.a, 0.2f);
    EXPECT_FLOAT_EQ(Log().material.Ambient.r, 0.05f);
    EXPECT_FLOAT_EQ(Log().material.Power, 75);
}

TEST_F(BallReflectionsTest, AShellIsCentredOnItsBallWithItsNearSideToTheCamera) {
    res.DrawnBalls.Ball(2).ReflectionSlot = 1;
    Picture(1, 2);
    ClsCamera cam;
    cam.Setup({-0.5f, -0.7f, 0.4f}, {0.4f, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1.33f, 3);
    MirrorBalls(renderer.Parts(), targets, cam, 0);
    // Only ball 2 has a slot, so the last world matrix set on the device is that of its shell.
    const Matrix world = Log().transforms[D3DTS_WORLD];
    // By hand: the right-handed look-at's axes from ball to camera, scaled
    // by 2.1 radii, then moved to the ball.
    const Vec3 ball = ctx.table.Ball(2).Position;
    // z points from the camera towards the ball, which puts the shell's -z side nearest the
    // camera. y needs no normalising, as z and x are perpendicular unit vectors.
    const Vec3 z = Vec3Normalize(Vec3Sub(ball, cam.GetPosition()));
    const Vec3 x = Vec3Normalize(Vec3Cross({0, 0, 1}, z));
    const Vec3 y = Vec3Cross(z, x);
    const float k = 2.1f * kReflectingBallR;
    // Vectors are rows here, so the scaled axes fill the first three rows and the ball's position
    // the fourth. The scale k is 2.1 * 0.03125 = 0.065625.
    const Matrix expected{x.x * k, x.y * k, x.z * k, 0, y.x * k, y.y * k, y.z * k, 0,
                          z.x * k, z.y * k, z.z * k, 0, ball.x,  ball.y,  ball.z,  1};
    ExpectMatrixNear(world, expected, "world");
    // The shell's -z side faces the camera.
    Vec3 nearSide;
    // Transforming as a normal ignores the translation, so the result is a pure direction. Once
    // both are unit length, a dot product of 1 means it points straight at the camera.
    D3DXVec3TransformNormal(nearSide, {0, 0, -1}, world);
    EXPECT_NEAR(Vec3Dot(Vec3Normalize(nearSide), Vec3Normalize(Vec3Sub(cam.GetPosition(), ball))), 1, 1e-5);
}

TEST_F(BallReflectionsTest, TheDevicesTargetAndViewportComeBackAlsoWhenAPassFails) {
    const auto depth = device->CreateDepthStencilSurface(640, 480, D3DFMT_D16, 0);
    const auto backBuffer = device->GetBackBuffer(0);
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        device->SetRenderTarget(backBuffer, depth);
        const Viewport before{10, 20, 300, 200, 0, 1};
        // Set after the render target, because SetRenderTarget resets the viewport to the whole
        // surface. The odd rectangle matches neither that nor any cell, so a viewport left behind
        // would show.
        device->SetViewport(before);
        // The failing round throws in the first pass, while the device is still pointed at the
        // picture.
        passes.failGuides = fail;
        if (fail)
            EXPECT_THROW(Picture(1, 1), ProgramError);
        else
            Picture(1, 1);
        EXPECT_EQ(device->GetRenderTarget(), backBuffer);
        EXPECT_EQ(device->GetDepthStencilSurface(), depth);
        const Viewport after = device->GetViewport();
        EXPECT_EQ(after.X, before.X);
        EXPECT_EQ(after.Y, before.Y);
        EXPECT_EQ(after.Width, before.Width);
        EXPECT_EQ(after.Height, before.Height);
    }
}

TEST_F(BallReflectionsTest, TargetsAreKeptThenMadeAgainAfterTheDeviceLetThemGo) {
    Picture(1, 1);
    Picture(2, 2);
    // Slot 1 is drawn again for another ball and keeps its texture, so three pictures make two
    // textures. The depth surface is shared by all slots and made once.
    Picture(1, 3);
    EXPECT_EQ(Log().Count(QStringLiteral("CreateTexture 256 256")), 2);
    EXPECT_EQ(Log().Count(QStringLiteral("CreateDepthStencilSurface 256 256")), 1);
    engine->ReleaseResources();
    EXPECT_FALSE(targets.ReflectionTextures[1] || targets.ReflectionTextures[2] || targets.ReflectionDepthSurface);
    Log().calls.clear();
    Picture(1, 1);
    EXPECT_EQ(Log().Count(QStringLiteral("CreateTexture 256 256")), 1);
    EXPECT_EQ(Log().Count(QStringLiteral("CreateDepthStencilSurface 256 256")), 1);
}

TEST_F(BallReflectionsTest, ASlotOutsideZeroToFifteenIsASubscriptError) {
    // These are the nearest values on either side of the valid range 0 to 15.
    for (int16_t slot : {int16_t{16}, int16_t{-1}}) {
        try {
            Picture(slot, 1);
            ADD_FAILURE() << slot;
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), 9) << slot;
        }
    }
    // The bad slot must be refused before any texture is created.
    EXPECT_EQ(Log().Count(QStringLiteral("CreateTexture")), 0);
    EXPECT_EQ(MakeShadows(true), 0);
    EXPECT_EQ(MakeShadows(false), 0);
}

}  // namespace
