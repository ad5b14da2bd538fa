// The passes of a 3D view on the recording device: their order and states,
// the reflection slots, the ball order, halo and shadows, the chalk spot
// and the cue.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <cmath>

#include "engine/cls_view.h"
#include "engine/view_set.h"
#include "engine/vertex_records.h"
#include "foundation/vector_math.h"
#include "platform/gfx/render_states.h"
#include "render/ball_imposters.h"
#include "render/cue_drawing.h"
#include "render/make_resources.h"
#include "render/render_fixture.h"
#include "render/table_markings.h"
#include "render/text_3d.h"
#include "render/view_passes.h"
#include "render/view_renderer.h"
#include "context/game_context.h"
#include "support/quiet_view_set_host.h"
#include "support/quiet_view_passes.h"

namespace {

class RecordingDrawingWindow : public DrawingWindow {
public:
    int32_t mode() const override { return currentMode; }
    bool EditingTable() const override { return editing; }
    bool SkinsShown() const override { return skins; }
    bool HaloChecked() const override { return halo; }

    // With these defaults the halo appears as soon as a ball is nominated, so a test can switch
    // off one condition at a time.
    int32_t currentMode = 2;
    bool editing = false, skins = false, halo = true;
};

// The passes drawn elsewhere, noted in the fixture's event list among the
// texture binds.
class RecordingPasses : public QuietViewPasses {
public:
    explicit RecordingPasses(QStringList& events) : events_(events) {}
    void MakeReflectionTexture(int16_t r, const Vec3&, const Vec3&, ClsView&, int16_t, int16_t ball) override {
        events_ << QStringLiteral("Reflection %1 ball %2").arg(r).arg(ball);
    }
    void drawTrajectories(int16_t) override {
        events_ << QStringLiteral("Guides");
        // The event is noted before the throw, so the list still shows that the guides were
        // reached.
        if (failGuides) throw ProgramError(QStringLiteral("Invalid procedure call"), 5);
    }
    void DrawSkinsOfMaterial(int16_t m) override { events_ << QStringLiteral("Skins %1").arg(m); }
    void DrawLights() override { events_ << QStringLiteral("Lights"); }
    bool failGuides = false;

private:
    // Held by reference: the list belongs to the fixture's base class, which is built before this
    // object and destroyed after it.
    QStringList& events_;
};

class ViewRendererTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The untextured entry at index 0 only fills the place, so the cloth, wood and net are
        // materials 1 to 3.
        for (const char* texture : {"", "pics\\cloth.png", "pics\\wood.png", "pics\\net.png"}) {
            Material m;
            m.texture = QString::fromLatin1(texture);
            m.alpha = 1;
            ctx.materials.entries.push_back(m);
        }
        // Counts the usable materials without entry 0: four entries, count 3.
        ctx.materials.count = 3;
        // The cloth is the one material marked this way; the camera type test expects it to be
        // missing for type 7 and drawn for types 1 and 3.
        ctx.materials.entries[1].invisible2d = true;
        ctx.materials.entries[3].alpha = 0.5f;
        res.MaterialInUse = {false, true, true, true};
        ctx.table.NumBalls = 4;
        // Balls 1 to 4 stand at x = 0.2, 0.4, 0.6 and 0.8. The height 0.03125 is the resting
        // height that the shadow test measures its drops from.
        for (int i = 1; i <= 4; ++i) PlaceBall(i, {0.2f * float(i), 0, 0.03125f});
        // The eye is at x = -1, 0.3 up, and looks towards +x. The near and far planes of 0.1 and
        // 10 are the values EveryPlaneShiftIsUndone expects to find again.
        view.camera.Setup({-1, 0, 0.3f}, {1, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, 1.33f, 3);
        view.name = QStringLiteral("Cue Cam");
        ctx.cuePose.CueVisible = true;
        ctx.cuePose.CueFade = 1;
        ctx.cuePose.Tip = {0.15f, 0, 0.03f};
        ctx.cuePose.Butt = {-1.2f, 0, 0.3f};
    }

    // Also puts the ball on the table, so a test that wants it off must clear OnTable after
    // placing it.
    void PlaceBall(int i, const Vec3& p) {
        ctx.table.Ball(i).Position = p;
        ctx.table.Ball(i).OnTable = true;
    }
    void Flip(int32_t cameraType) {
        view.camera.CameraType = cameraType;
        // Clearing both logs here makes every position and count read afterwards belong to this
        // one frame.
        events.clear();
        Log().calls.clear();
        renderer.flip(view.name, 1, view, view.camera, false, false, 0, view.camera.GetPosition());
    }
    // Gives the first position, or -1 when the event is missing. A missing event therefore
    // compares as earlier than any other, so check that it is present before comparing order.
    int At(const QString& event) const { return static_cast<int>(events.indexOf(event)); }
    bool Has(const QString& event) const { return events.contains(event); }

    GameContext ctx;
    DrawingResources res;
    TableMarks marks;
    RecordingDrawingWindow drawingWindow;
    RecordingPasses passes{events};
    SceneImposters imposters;
    ClsView view;
    // Members are initialised in declaration order, so this must stay below the objects it is
    // built from, and parts below it. A change made through parts, such as WithReflections, acts
    // on this renderer's own frames.
    TableRenderer renderer{FrameParts{*engine, pool, res, marks, drawingWindow, passes, imposters, false}};
    FrameParts& parts = renderer.Parts();
};

const QString kBalls = QStringLiteral("SetTexture !balls1 1");
const QString kGuides = QStringLiteral("Guides");
const QString kShadows = QStringLiteral("SetTexture pics\\shadow.png 1");
const QString kChalk = QStringLiteral("SetTexture pics\\chalk.png 0");
// The same picture also carries the markings, whose bind ends in 1; the final 0 is what tells the
// halo apart.
const QString kHalo = QStringLiteral("SetTexture pics\\words.png 0");

TEST_F(ViewRendererTest, GuidesGoUnderTheBallsBelowARaisedCueAndOverThemAbove) {
    struct Case {
        float butt;
        bool beforeBalls;
    } cases[] = {{0.3f, true}, {0.4f, true}, {0.5f, false}};
    // Only the butt height changes while the eye stays at 0.3, so the change of order lies
    // somewhere above 0.4 and at or below 0.5.
    for (const Case& c : cases) {
        ctx.cuePose.Butt.z = c.butt;
        Flip(3);
        // Guards the comparison below: without guides At would give -1 and pass as drawn before
        // the balls, and a second drawing would go unnoticed.
        ASSERT_EQ(events.count(kGuides), 1) << c.butt;
        EXPECT_EQ(At(kGuides) < At(kBalls), c.beforeBalls) << c.butt;
        EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\tj.png 1"))) << c.butt;
    }
}

TEST_F(ViewRendererTest, WhatEachCameraTypeDraws) {
    struct Case {
        int32_t type;
        bool flatMaterial, shadows, chalk;
    } cases[] = {{3, true, true, true}, {1, true, true, false}, {7, false, false, false}};
    // The same shot state serves each case, and type 3 does draw the chalk with it, so its absence
    // for types 1 and 7 comes from the camera type alone.
    Shot().CueMeetsBall = true;
    Shot().PowerPercent = 50;
    Shot().ChalkNormal = {1, 0, 0};
    for (const Case& c : cases) {
        Flip(c.type);
        EXPECT_EQ(Has(QStringLiteral("SetTexture pics\\cloth.png 0")), c.flatMaterial) << c.type;
        EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\wood.png 0"))) << c.type;
        EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\words.png 1"))) << c.type;  // the markings
        EXPECT_EQ(Has(kShadows), c.shadows) << c.type;
        EXPECT_EQ(Has(kChalk), c.chalk) << c.type;
        EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\cue.png 0"))) << c.type;
    }
}

TEST_F(ViewRendererTest, TheNetsAreDrawnWithBothFacesAndCullingComesBack) {
    Flip(3);
    const QString none = QStringLiteral("SetRenderState %1 %2").arg(D3DRS_CULLMODE).arg(D3DCULL_NONE);
    const QString ccw = QStringLiteral("SetRenderState %1 %2").arg(D3DRS_CULLMODE).arg(D3DCULL_CCW);
    const QStringList& calls = Log().calls;
    // Exactly one switch to no culling, so indexOf below finds the only one.
    ASSERT_EQ(calls.count(none), 1);
    // If culling were not restored after the nets, the last CCW call would come earlier, or be -1,
    // and this would fail.
    EXPECT_GT(calls.lastIndexOf(ccw), calls.indexOf(none));
    EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\net.png 0")));
}

// Passes may move the near and far planes while they draw. A shift left behind would stay in the
// view's camera and add up from frame to frame.
TEST_F(ViewRendererTest, EveryPlaneShiftIsUndone) {
    for (int32_t type : {3, 7}) {
        Flip(type);
        EXPECT_NEAR(view.camera.near, 0.1f, 1e-6) << type;
        // The tolerance is wider than for the near plane because floats around 10 lie about 1e-6
        // apart, so shifting there and back need not give the exact value.
        EXPECT_NEAR(view.camera.far, 10.0f, 1e-5) << type;
    }
    drawingWindow.editing = true;
    InPlay().Scene = std::make_shared<clsscene>();
    Flip(3);
    EXPECT_NEAR(view.camera.near, 0.1f, 1e-6);
    EXPECT_NEAR(view.camera.far, 10.0f, 1e-5);
    EXPECT_FALSE(Has(kBalls));  // the editor draws no balls
    EXPECT_TRUE(Has(QStringLiteral("Lights")));
}

TEST_F(ViewRendererTest, ReflectionSlotsGoToTheNearestBallsAheadOnly) {
    // Balls 2 and 4 behind the eye at x = -1; 5 is ahead but 100 m away.
    ctx.table.NumBalls = 5;
    // Measured from the eye at (-1, 0, 0.3), ball 6 is about 1.04 away, ball 3 about 1.15 and ball
    // 1 about 1.52, which gives them slots 1, 2 and 3 in that order.
    PlaceBall(1, {0.5f, 0, 0.03f});
    PlaceBall(2, {-1.5f, 0, 0.03f});
    PlaceBall(3, {0.1f, 0.2f, 0.03f});
    PlaceBall(4, {-1.2f, 0, 0.03f});
    PlaceBall(5, {99.0f, 0, 0.03f});
    PlaceBall(6, {0.0f, 0, 0.03f});
    ctx.table.NumBalls = 6;
    parts.WithReflections = true;
    view.numReflections = 0;
    events.clear();
    renderer.RenderView(1, view, true, false);
    // The count ends at 6 although only three reflections are made, so it must not be read as the
    // number of slots in use.
    EXPECT_EQ(view.numReflections, 6);
    EXPECT_EQ(events.filter(QStringLiteral("Reflection")),
              (QStringList{QStringLiteral("Reflection 1 ball 6"), QStringLiteral("Reflection 2 ball 3"),
                           QStringLiteral("Reflection 3 ball 1")}));
    // Indexed by ball number with entry 0 unused; a slot of 0 means the ball has no reflection.
    const int16_t expected[] = {0, 3, 0, 2, 0, 0, 1};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(res.DrawnBalls.Ball(i).ReflectionSlot, expected[i]) << i;
}

TEST_F(ViewRendererTest, BallsFarthestFirstTiesByIndexAndOffTableLeftOut) {
    PlaceBall(1, {1, 0, 0});
    PlaceBall(2, {0, 2, 0});
    PlaceBall(3, {0, -2, 0});
    PlaceBall(4, {3, 0, 0});
    // At distance 3 ball 4 would head the list, so its absence shows that the table check works
    // and not the distance.
    ctx.table.Ball(4).OnTable = false;
    EXPECT_EQ(BallDrawingOrder({0, 0, 0}, 4), (std::vector<int16_t>{2, 3, 1}));
}

// Each row without a halo differs from the first in one field. The score panel row shows that
// camera type 5 draws the halo even with the menu item unchecked.
TEST_F(ViewRendererTest, TheHaloByModeMenuCameraAndExclusion) {
    struct Case {
        const char* name;
        int32_t mode;
        int16_t nominated;
        bool checked;
        int32_t cameraType;
        int16_t exclude;
        bool halo;
    } cases[] = {
        {"checked", 2, 3, true, 3, 0, true},
        {"a running shot", 22, 3, true, 3, 0, false},
        {"no ball nominated", 2, 0, true, 3, 0, false},
        {"unchecked", 2, 3, false, 3, 0, false},
        {"a score panel camera", 2, 3, false, 5, 0, true},
        {"the nominated ball left out", 2, 3, true, 3, 3, false},
    };
    for (const Case& c : cases) {
        drawingWindow.currentMode = c.mode;
        drawingWindow.halo = c.checked;
        ctx.referee.NominatedBall = c.nominated;
        view.camera.CameraType = c.cameraType;
        events.clear();
        DrawBallimposters(parts, view.camera, 1, c.exclude);
        EXPECT_EQ(Has(kHalo), c.halo) << c.name;
        if (c.halo)  // the atlas is bound again for the nearer balls
            EXPECT_EQ(events.lastIndexOf(kBalls), At(kHalo) + 1) << c.name;
    }
}

TEST_F(ViewRendererTest, ANewNominationAsksForTheScorePanelOnce) {
    // The steps depend on their order, since each is compared with the nomination of the call
    // before: 3 after 3 is no change, while 4 after 3 and 0 after 4 both are. Clearing the
    // nomination counts as a change too.
    const struct {
        int16_t nominated;
        bool refresh;
    } steps[] = {{3, true}, {3, false}, {4, true}, {0, true}, {0, false}};
    for (const auto& s : steps) {
        ctx.referee.NominatedBall = s.nominated;
        // Reset before each call, so a true found afterwards was set by that call.
        res.RefreshPanel = false;
        DrawBallimposters(parts, view.camera, 1, 0);
        EXPECT_EQ(res.RefreshPanel, s.refresh) << s.nominated;
    }
}

TEST_F(ViewRendererTest, ShadowsOnlyUnderBallsStillOnTheBed) {
    PlaceBall(2, {0.4f, 0, 0.03125f - 0.005f});          // just on the limit: a shadow
    PlaceBall(3, {0.6f, 0, 0.03125f - 0.0051f});         // dropping: none
    ctx.table.Ball(4).OnTable = false;                  // off the table: none
    Log().calls.clear();
    DrawBallShadows(parts);
    // Balls 1 and 2 keep their shadows; two squares of two triangles make the 4 primitives of a
    // single draw call.
    const QString quads = QStringLiteral("DrawPrimitiveUP %1 %2").arg(D3DPT_TRIANGLELIST).arg(4);
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")).size(), 1);
    EXPECT_TRUE(Log().Matching(QStringLiteral("DrawPrimitiveUP")).value(0).startsWith(quads));
    // Addressing by the border meanwhile, wrapping again after.
    const QStringList stages = Log().Matching(QStringLiteral("SetTextureStageState 0 %1").arg(D3DTSS_ADDRESSU));
    // With border addressing, samples outside the picture take the border colour instead of
    // repeating the shadow. Comparing the whole list also proves that the mode is set once and
    // restored once.
    EXPECT_EQ(stages, (QStringList{QStringLiteral("SetTextureStageState 0 %1 %2").arg(D3DTSS_ADDRESSU).arg(D3DTADDRESS_BORDER),
                                   QStringLiteral("SetTextureStageState 0 %1 %2").arg(D3DTSS_ADDRESSU).arg(D3DTADDRESS_WRAP)}));
}

TEST_F(ViewRendererTest, TheChalkSpotSizeColourAndWhenItIsLeftOut) {
    // The spot shrinks as the power rises: 0.0025 less from 50 to 100 percent.
    EXPECT_FLOAT_EQ(ChalkSpotSize(50), 0.0125f);
    EXPECT_FLOAT_EQ(ChalkSpotSize(100), 0.010f);
    // A normal pointing straight up or down, or no power, leaves the spot out, while the slanted
    // normal (0.6, 0, 0.8) still draws it. A shot that is not cueable lowers green from 1 to 0.2
    // with red kept at 1, which turns the spot reddish.
    struct Case {
        Vec3 normal;
        int16_t power;
        bool cueable, drawn;
        float green;
    } cases[] = {
        {{1, 0, 0}, 50, true, true, 1},       {{0.6f, 0, 0.8f}, 50, false, true, 0.2f},
        {{0, 0, 1}, 50, true, false, 0},       {{0, 0, -1}, 50, true, false, 0},
        {{1, 0, 0}, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        Shot().ChalkNormal = c.normal;
        Shot().ChalkSpot = {0.1f, 0.2f, 0.03f};
        Shot().PowerPercent = c.power;
        Shot().Cueable = c.cueable;
        events.clear();
        DrawChalkSpot(parts);
        ASSERT_EQ(Has(kChalk), c.drawn) << c.normal.z << " " << c.power;
        // With nothing drawn, the recorded material and matrix say nothing about this case.
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(Log().material.Diffuse.g, c.green);
        EXPECT_FLOAT_EQ(Log().material.Diffuse.r, 1);
        // Direct3D multiplies row vectors, so the first row is the square's x axis with its size
        // as length, the third row its normal and the fourth its position. Both drawn cases use 50
        // percent power, hence 0.0125 for each.
        const Matrix w = Log().transforms[D3DTS_WORLD];
        // The square is 0.0125 m across, lies across the normal and sits on the spot.
        EXPECT_NEAR(Vec3Length({w.m11, w.m12, w.m13}), 0.0125f, 1e-6);
        // The absolute value accepts a square facing either way along the normal.
        EXPECT_NEAR(std::fabs(Vec3Dot(Vec3Normalize({w.m31, w.m32, w.m33}), c.normal)), 1.0f, 1e-5);
        EXPECT_NEAR(w.m41, 0.1f, 1e-6);
        EXPECT_NEAR(w.m43, 0.03f, 1e-6);
    }
}

TEST_F(ViewRendererTest, TheCueFadesWithItsMaterialAndHidesWhenInvisible) {
    // A fade of 0 still sets the material and blending, so a fully faded cue is not treated as a
    // hidden one; only CueVisible, tested below, stops the drawing.
    for (float fade : {1.0f, 0.5f, 0.0f}) {
        ctx.cuePose.CueFade = fade;
        Log().calls.clear();
        DrawCue(parts);
        EXPECT_FLOAT_EQ(Log().material.Diffuse.a, fade);
        const bool blended = Log().calls.contains(QStringLiteral("SetRenderState %1 1").arg(D3DRS_ALPHABLENDENABLE));
        EXPECT_EQ(blended, fade < 1) << fade;
    }
    ctx.cuePose.CueVisible = false;
    events.clear();
    DrawCue(parts);
    EXPECT_TRUE(events.isEmpty());
}

// One picture box shown for view 1; a paused drawing noted.
class OneViewHost : public QuietViewSetHost {
public:
    QWidget* Surf(int16_t i) override { return i == 1 ? pb : nullptr; }
    void SetRedrawPaused(bool v) override { paused = v; }
    QWidget area;
    // Owned by area, which Qt lets delete its children, so it needs no delete here. area must stay
    // declared first because it is the parent passed in.
    QWidget* pb = new QWidget(&area);
    bool paused = false;
};

TEST_F(ViewRendererTest, AFailureInsideAViewPausesTheDrawingThroughTheViewSet) {
    OneViewHost host;
    host.pb->resize(200, 150);
    ClsViewSet set(*engine, host, renderer);
    set.SetViews(1);
    ClsView& v = set.view(1);
    // The copied camera is of type 3, for which the frame draws the guides and so reaches the pass
    // that throws.
    v.camera = view.camera;
    v.visible = true;
    v.SetPB(host.pb, nullptr);
    passes.failGuides = true;
    set.DrawViews();
    EXPECT_TRUE(host.paused);
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().title, QStringLiteral("Layout Reset Required"));
}

// Three objects: a flat imposter, a solid one ahead of the camera and a
// solid one beside it (more than 60 degrees off the view direction).
class ThreeImposters : public SceneImposters {
public:
    int16_t objects() const override { return 3; }
    ObjectImposter GetObject(int16_t o) const override {
        ObjectImposter object;
        object.imposter = true;
        // Object 1 is the flat one; 2 and 3 stay solid.
        object.iplane1 = o == 1 ? 1 : 0;
        // Object 3 lies 2 to the side of the eye at (-1, 0, 0.3), which is 90 degrees off the view
        // direction; the others are ahead.
        object.ImposterCentre = o == 3 ? Vec3{-1, 2, 0.3f} : Vec3{0.5f, 0, 0.2f};
        for (size_t v = 0; v < 6; ++v) {
            object.ImposterAcross[v] = {0, 0.1f, 0};
            object.ImposterUp[v] = {0, 0, 0.1f};
            const Vec3 c = object.ImposterCentre;
            object.ImposterCorners[v] = {Vec3{c.x, c.y - 0.1f, c.z + 0.1f}, Vec3{c.x, c.y + 0.1f, c.z + 0.1f},
                                         Vec3{c.x, c.y - 0.1f, c.z - 0.1f}, Vec3{c.x, c.y + 0.1f, c.z - 0.1f}};
        }
        return object;
    }
};

TEST_F(ViewRendererTest, FlatImpostersAlwaysSolidOnesOnlyAheadAndInsideTheDepthRange) {
    ThreeImposters objects;
    // The fixture's renderer was built with the plain imposters, so this test needs its own to
    // draw these three objects.
    TableRenderer withObjects{FrameParts{*engine, pool, res, marks, drawingWindow, passes, objects, false}};
    QWidget pb;
    pb.resize(320, 240);
    view.SetPB(&pb, nullptr);
    Log().calls.clear();
    DrawFlatImposters(withObjects.Parts(), 1);
    DrawSolidImposters(withObjects.Parts(), view, 1);
    // Both kinds are drawn as two triangles, so the vertex size is what tells a flat picture from
    // a solid one in the log. Exactly one of each is expected, which shows that object 3 was
    // dropped.
    const QString flat = QStringLiteral("DrawPrimitiveUP %1 2 %2").arg(D3DPT_TRIANGLELIST).arg(sizeof(TexVertex));
    const QString solid = QStringLiteral("DrawPrimitiveUP %1 2 %2").arg(D3DPT_TRIANGLELIST).arg(sizeof(TLTexVertex));
    EXPECT_EQ(Log().Matching(QStringLiteral("DrawPrimitiveUP")), (QStringList{flat, solid}));
    // Views above 5 have no object pictures.
    Log().calls.clear();
    DrawFlatImposters(withObjects.Parts(), 6);
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 0);
}

TEST_F(ViewRendererTest, BrokenGlassOnlyOnceSomethingBroke) {
    Log().calls.clear();
    DrawBrokenGlass(parts);
    EXPECT_FALSE(Has(QStringLiteral("SetTexture pics\\broken.png 1")));
    // The mark and SmashCount are set together by hand, as the pass is meant to see one breakage.
    ctx.smashes.SmashMarks.push_back(SmashMark{{1, 0.9f, 0.1f}, {0.1f, 0, 0}, {0, 0, 0.1f}, 0});
    ctx.smashes.SmashCount = 1;
    DrawBrokenGlass(parts);
    EXPECT_TRUE(Has(QStringLiteral("SetTexture pics\\broken.png 1")));
    // The log was cleared only before the first call, so the count covers both: none for the
    // unbroken table and one for the single mark.
    EXPECT_EQ(Log().Count(QStringLiteral("DrawPrimitiveUP")), 1);
}

TEST(LookAtMatrixTest, TextStandsAtTheFocusFacingTheCameraUpright) {
    ClsCamera cam;
    cam.Setup({0, -2, 1}, {1, 0, 0.5f}, {0, 0, 1}, 0.1f, 10, 0.8f, 1, 1);
    const Matrix m = LookAtMatrix(cam, {2, 2, 2}, {0.5f, 0, 0});
    Vec3 origin, depth, up, focus;
    // Scaling by 2 takes -0.25 to -0.5 and the offset of 0.5 brings it to 0, so this point must
    // land exactly on the focus.
    D3DXVec3TransformCoord(focus, {-0.25f, 0, 0}, m);  // the offset (after the scaling) moves it in its plane
    // Subtracting the transformed origin from the other points removes the translation and leaves
    // the bare axes.
    D3DXVec3TransformCoord(origin, {0, 0, 0}, m);
    D3DXVec3TransformCoord(depth, {0, 0, 1}, m);
    D3DXVec3TransformCoord(up, {0, 1, 0}, m);
    EXPECT_NEAR(Vec3Dist(focus, cam.GetFocus()), 0, 1e-5);
    const Vec3 away = Vec3Normalize(Vec3Sub(cam.GetFocus(), cam.GetPosition()));
    EXPECT_NEAR(Vec3Dot(Vec3Normalize(Vec3Sub(depth, origin)), away), 1, 1e-5);  // its depth runs away
    EXPECT_NEAR(Vec3Length(Vec3Sub(depth, origin)), 2, 1e-5);                   // scaled
    EXPECT_GT(Vec3Sub(up, origin).z, 0);                                           // upright
}

TEST(ColourBrightenerTest, EachByteTimesOneAndAHalfHalvesToEvenAtMost255) {
    // Bytes are handled separately, without a carry: 0xC8 is 200, becomes 300 and stops at 255.
    // Halves go to the even neighbour, so 3 gives 4.5 and then 4, while 5 gives 7.5 and then 8.
    struct Case {
        int32_t in, out;
    } cases[] = {{0x102030, 0x183048}, {0x030101, 0x040202}, {0xC8FF00, 0xFFFF00}, {0x050505, 0x080808}};
    for (const Case& c : cases) EXPECT_EQ(BrightenColour(c.in), c.out) << std::hex << c.in;
}

}  // namespace
