/*
 * Drives a ClsCamera through storing, matrix building, key moves, slewing, cloning and blending,
 * and compares the results with numbers worked out by hand. The fixture installs a CameraState and
 * a recording host before a test body runs and takes both out afterwards. The camera reads its key
 * step and grid depth from the first. From the second it asks whether the table is being edited
 * and for the grid normal, and to it the camera reports orthographic sizes and layout saves. Tests
 * therefore set those members first, call the camera, then look at its state and at the host's
 * counters.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "engine/camera_host.h"
#include "engine/camera_state.h"
#include "engine/camera_type.h"
#include "engine/cls_camera.h"
#include "foundation/log.h"
#include "foundation/records.h"
#include "foundation/window_services.h"
#include "platform/system/program_error.h"
#include "support/test_folders.h"
#include "support/recording_window.h"

namespace {

// Stands in for the editor grid and the view set.
class RecordingHost : public CameraHost {
public:
    bool EditingTable() const override { return editing; }
    Vec3 GridNormal() const override { return normal; }
    // Keeps the last size and counts the calls, so a test can tell a second write of the same size
    // from no write at all.
    void SetCurrentViewOrtho(float w, float h) override {
        viewWidth = w;
        viewHeight = h;
        ++orthoWrites;
    }
    void SaveLayout() override { ++layoutSaves; }

    bool editing = false;
    Vec3 normal;
    float viewWidth = 0, viewHeight = 0;
    int orthoWrites = 0;
    int layoutSaves = 0;
};

// The difference may equal the tolerance, so a tolerance of 0 demands exact equality. Tests pass 0
// for vectors that must come through untouched, and a small tolerance for those that are computed.
void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The sixteen numbers are read row by row: index 14 is row 3, column 2 counted from zero, and a
// failure there prints "element 43", matching the member name m43.
void ExpectMatrixNear(const Matrix& actual, const float (&expected)[16], float tolerance = 1e-6f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.at(i / 4, i % 4), expected[i], tolerance) << "element " << i / 4 + 1
                                                                     << i % 4 + 1;
    }
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallCameras(&values);
        InstallCameraHost(&host);
    }
    // Runs before the fixture's members are destroyed, so the installed pointers to values and
    // host are gone before what they point to.
    void TearDown() override {
        InstallCameraHost(nullptr);
        InstallCameras(nullptr);
    }

    // At the origin looking along +y at a point 5 m away, world z up.
    static ClsCamera Level(int32_t type = CameraTypeFree) {
        ClsCamera c;
        // The arguments run eye, focus, up, near 0.1, far 100, fov 0.5, aspect 1.5, type, then
        // orthographic width 4 and height 2.
        c.Setup({0, 0, 0}, {0, 5, 0}, {0, 0, 1}, 0.1f, 100, 0.5f, 1.5f, type, 4, 2);
        return c;
    }

    // A new fixture object is built for each test, so a step or grid depth set in one test does
    // not reach the next.
    CameraState values;
    RecordingHost host;
};

// ------------------------------------------------------------ stored forms

TEST_F(CameraTest, RecordRoundTripAndZeroFov) {
    ClsCamera c;
    c.Setup({1, 2, 3}, {4, 5, 6}, {0, 0, 1}, 0.05f, 90, 0, 1.25f, CameraTypeCue, 3, 2);
    c.SlewVec({0.1f, 0, 0});
    const CameraRecord r = c.GetCameraRecord();
    EXPECT_EQ(r.CameraType, CameraTypeCue);
    // The record carries the zero fov as it stands; the one-radian replacement happens on loading,
    // in SetFromCameraRecord.
    EXPECT_EQ(r.fov, 0.0f);

    ClsCamera back;
    // Given before the load, so that a load which cleared or replaced the slew would show in the
    // last check on this camera.
    back.SlewVec({0, 0.2f, 0});
    back.SetFromCameraRecord(r);
    EXPECT_EQ(back.fov, 1.0f);  // a record without a fov is given one radian
    EXPECT_EQ(back.CameraType, CameraTypeCue);
    EXPECT_EQ(back.near, 0.05f);
    EXPECT_EQ(back.far, 90.0f);
    EXPECT_EQ(back.aspect, 1.25f);
    EXPECT_EQ(back.OrthoWidth, 3.0f);
    EXPECT_EQ(back.OrthoHeight, 2.0f);
    ExpectVecNear(back.GetPosition(), {1, 2, 3}, 0);
    ExpectVecNear(back.GetFocus(), {4, 5, 6}, 0);
    ExpectVecNear(back.SlewVec(), {0, 0.2f, 0}, 0);  // the record leaves the slew alone

    // The layout block keeps a zero fov as it is.
    RecordWriter w;
    c.PutToFile(w);
    // Nine coordinates, near, far, fov, aspect, the type and two orthographic sizes make sixteen
    // values of four bytes, 64 in all.
    EXPECT_EQ(w.Size(), 64);
    ClsCamera fromLayout;
    RecordReader rd(w.Data());
    fromLayout.GetFromFile(rd);
    EXPECT_EQ(fromLayout.fov, 0.0f);
    EXPECT_EQ(fromLayout.aspect, 1.25f);
    EXPECT_EQ(fromLayout.CameraType, CameraTypeCue);
    ExpectVecNear(fromLayout.GetUp(), {0, 0, 1}, 0);
}

TEST_F(CameraTest, TypeBeyondSixteenBitsOverflowsTheRecord) {
    // The camera itself holds the type in 32 bits, so 40000 is accepted here. It exceeds 32767,
    // the largest signed 16-bit value, and making the record raises program error 6 instead of
    // storing a wrapped number.
    ClsCamera c = Level(40000);
    try {
        c.GetCameraRecord();
        FAIL() << "no error";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
}

// ---------------------------------------------------------------- matrices

TEST_F(CameraTest, ViewMatrixLeftAndRightHanded) {
    ClsCamera c;
    c.Setup({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 1, 11, 1, 1, CameraTypeFree);
    // Looking down from 10 m: LH turns world x to the left of the picture
    // and puts the focus 10 m ahead; RH keeps x and puts it behind.
    const float lh[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 10, 1};
    const float rh[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};
    // Left-handed, the view axis is focus minus eye, (0, 0, -1), and up crossed with it gives (-1,
    // 0, 0) as the picture's x axis. The last row holds the eye's offset along the view axis, 10.
    ExpectMatrixNear(c.ViewMatrix(false), lh);
    ExpectMatrixNear(c.ViewMatrix(true), rh);
}

TEST_F(CameraTest, EditorShiftsEyeAndFocusAlongTheGridNormal) {
    ClsCamera c;
    c.Setup({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 1, 11, 1, 1, CameraTypeFree);
    host.normal = {0, 0, 2};
    values.EditorGridDepth = 0.5f;

    // Not editing: no shift whatever the depth.
    EXPECT_FLOAT_EQ(c.ViewMatrix(false).m43, 10);

    // The normal is used at its given length: 0.5 times (0, 0, 2) lifts the eye from 10 to 11,
    // where a normal scaled to length one would give 10.5.
    host.editing = true;
    const float shifted[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 11, 1};
    ExpectMatrixNear(c.ViewMatrix(false), shifted);
    // The shift goes into the matrix and not into the stored eye and focus, so building the matrix
    // repeatedly does not make the camera drift.
    ExpectVecNear(c.GetPosition(), {0, 0, 10}, 0);
    ExpectVecNear(c.GetFocus(), {0, 0, 0}, 0);
}

TEST_F(CameraTest, PerspectiveProjection) {
    ClsCamera c;
    c.Setup({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 11, static_cast<float>(M_PI / 2), 2,
            CameraTypeCue);
    // yScale 1 / tan(fov / 2) = 1, xScale yScale / aspect, depth 1 -> 0, 11 -> 1.
    const float lh[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.1f, 1, 0, 0, -1.1f, 0};
    const float rh[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.1f, -1, 0, 0, -1.1f, 0};
    ExpectMatrixNear(c.ProjectionMatrix(false), lh);
    ExpectMatrixNear(c.ProjectionMatrix(true), rh);
}

TEST_F(CameraTest, OverheadIsOrthographicWithFixedPlanesUnmirrored) {
    ClsCamera c = Level(CameraTypeOverhead);
    c.near = 5;  // not used by the orthographic view
    c.far = 50;
    // The fixed planes are 0.1 and 15, hence 1 / 14.9; the planes of 5 and 50 set above would have
    // given 1 / 45. Width 4 and height 2 give the scales 2 / 4 = 0.5 and 2 / 2 = 1.
    const float depth = 1 / 14.9f;
    const float ortho[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, depth, 0, 0, 0, -0.1f * depth, 1};
    ExpectMatrixNear(c.ProjectionMatrix(false), ortho);
    ExpectMatrixNear(c.ProjectionMatrix(true), ortho);
}

TEST_F(CameraTest, OverheadWithoutWidthIsRepairedOnceAndLogged) {
    TestFolders folders;
    RecordingWindow window;
    SetWindowServices(&window);
    ResetLogForTests();

    ClsCamera c = Level(CameraTypeOverhead);
    c.OrthoWidth = 0;
    EXPECT_FLOAT_EQ(c.ProjectionMatrix(false).m11, 0.5f);  // drawn 4 m wide
    EXPECT_EQ(c.OrthoWidth, 4.0f);
    // The first call stored the width of 4 back into the camera, so this one finds nothing to
    // repair and the log keeps its single line.
    c.ProjectionMatrix(false);
    EXPECT_EQ(ErrorFormText(), QStringLiteral("Orthwidth=0\r\n"));
    EXPECT_FALSE(ErrorFormWindow()->isVisible());

    ResetLogForTests();
    // The services point to the local window, so they are taken out before it goes out of scope.
    SetWindowServices(nullptr);
}

// -------------------------------------------------------------------- Move

TEST_F(CameraTest, HeldKeysMoveEyeAndFocusTogether) {
    values.CameraStep = 0.5f;
    // The camera looks along +y with z up: the picture's right is world -x.
    struct Case {
        int32_t keys;
        Vec3 shift;
    } cases[] = {
        {MoveForward, {0, 0.5f, 0}},
        {MoveBack, {0, -0.5f, 0}},
        {MoveForward | MoveBack, {0, 0.5f, 0}},
        {MoveLeft, {0.5f, 0, 0}},
        {MoveRight, {-0.5f, 0, 0}},
        {MoveLeft | MoveRight, {0.5f, 0, 0}},
        {MoveUp, {0, 0, 0.5f}},
        {MoveDown, {0, 0, -0.5f}},
        {MoveUp | MoveDown, {0, 0, 0.5f}},
        {MoveForward | MoveRight | MoveUp, {-0.5f, 0.5f, 0.5f}},
    };
    // Where opposite keys are held, forward wins over back, left over right and up over down; they
    // do not cancel. Moves along different axes add at full length, so three keys at 0.5 travel
    // about 0.87 in all.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keys);
        ClsCamera c = Level();
        c.Move(k.keys, false);
        ExpectVecNear(c.GetPosition(), k.shift);
        ExpectVecNear(c.GetFocus(), {k.shift.x, k.shift.y + 5, k.shift.z});
        ExpectVecNear(c.GetUp(), {0, 0, 1}, 0);
    }
}

// The limits are pi / 15, about 0.2094, and pi / 2, about 1.5708. A fov of 0.21 still passes the
// test and lands on 0.16, while 0.20 stays. Held together, the zoom keys both act in turn, in
// first and then out. The casts repeat the rounding of a double step stored into a float, as the
// results are compared exactly.
TEST_F(CameraTest, ZoomKeysTestTheFovLimitBeforeTheStep) {
    struct Case {
        int32_t keys;
        float before;
        float after;
    } cases[] = {
        {ZoomIn, 0.22f, static_cast<float>(0.22f - 0.05)},
        {ZoomIn, 0.21f, static_cast<float>(0.21f - 0.05)},  // just above pi / 15: ends below it
        {ZoomIn, 0.20f, 0.20f},
        {ZoomOut, 1.55f, static_cast<float>(1.55f + 0.05)},  // ends above pi / 2
        {ZoomOut, 1.58f, 1.58f},
        {ZoomIn | ZoomOut, 0.22f, static_cast<float>(static_cast<float>(0.22f - 0.05) + 0.05)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.keys << " from " << k.before);
        ClsCamera c = Level();
        c.fov = k.before;
        c.Move(k.keys, false);
        EXPECT_EQ(c.fov, k.after);
        EXPECT_EQ(c.OrthoWidth, 4.0f);
        ExpectVecNear(c.GetPosition(), {0, 0, 0}, 0);
    }
    EXPECT_NEAR(static_cast<float>(0.22f - 0.05), 0.17f, 1e-7f);
    // None of these zooms on a free camera saves the layout.
    EXPECT_EQ(host.layoutSaves, 0);
}

TEST_F(CameraTest, OverheadZoomAndRollGoToTheLayoutButMovesDoNot) {
    ClsCamera c = Level(CameraTypeOverhead);
    c.Move(ZoomIn, false);
    // An overhead zoom scales the orthographic size and leaves the fov alone: 4 by 2 becomes 3.92
    // by 1.96. The new size goes to the host and the layout is saved once.
    EXPECT_EQ(c.OrthoWidth, static_cast<float>(4 * 0.98));
    EXPECT_EQ(c.OrthoHeight, static_cast<float>(2 * 0.98));
    EXPECT_EQ(c.fov, 0.5f);
    EXPECT_EQ(host.viewWidth, c.OrthoWidth);
    EXPECT_EQ(host.viewHeight, c.OrthoHeight);
    EXPECT_EQ(host.orthoWrites, 1);
    EXPECT_EQ(host.layoutSaves, 1);

    c.Move(ZoomOut, false);
    // Zooming out divides by the same 0.98 that zooming in multiplies by, so a step in and a step
    // out bring the width back to 4 within rounding.
    EXPECT_EQ(c.OrthoWidth, static_cast<float>(static_cast<float>(4 * 0.98) / 0.98));
    EXPECT_EQ(host.orthoWrites, 2);
    EXPECT_EQ(host.layoutSaves, 2);

    c.Move(MoveForward | MoveLeft, false);
    EXPECT_EQ(host.layoutSaves, 2);

    // Both rolls run when both keys are held. Each saves the layout, though the turns cancel, and
    // neither writes the view's size.
    c.Move(RollClockwise | RollAnticlockwise, false);
    EXPECT_EQ(host.layoutSaves, 4);  // one per roll
    EXPECT_EQ(host.orthoWrites, 2);
}

TEST_F(CameraTest, RollTurnsUpAboutTheViewDirection) {
    // One roll step is pi / 40, or 4.5 degrees. A clockwise roll tilts up towards world -x, which
    // is the right of the picture here.
    const float s = std::sin(static_cast<float>(M_PI / 40));
    const float co = std::cos(static_cast<float>(M_PI / 40));
    ClsCamera c = Level();
    c.Move(RollClockwise, false);
    ExpectVecNear(c.GetUp(), {-s, 0, co});
    ClsCamera d = Level();
    d.Move(RollAnticlockwise, false);
    ExpectVecNear(d.GetUp(), {s, 0, co});
    d.Move(RollClockwise, false);
    ExpectVecNear(d.GetUp(), {0, 0, 1});
    ExpectVecNear(d.GetFocus(), {0, 5, 0}, 0);
}

TEST_F(CameraTest, SlewOrbitsTheFocusEvenWithNoKeys) {
    ClsCamera c;
    c.Setup({0, -5, 0}, {0, 0, 0}, {0, 0, 1}, 0.1f, 100, 0.5f, 1, CameraTypeFree);
    c.SlewVec({static_cast<float>(M_PI / 2), 0, 7});  // z is not used by the orbit
    // The second argument selects the orbit. A slew x of pi / 2 carries the eye a quarter turn
    // clockwise, seen from above, from (0, -5, 0) to (-5, 0, 0), still 5 from the focus.
    c.Move(0, true);
    ExpectVecNear(c.GetPosition(), {-5, 0, 0}, 1e-5f);
    ExpectVecNear(c.GetFocus(), {0, 0, 0}, 0);
    ExpectVecNear(c.GetUp(), {0, 0, 1}, 0);
    EXPECT_EQ(c.fov, 0.5f);

    // A positive tilt lifts the eye over the focus.
    ClsCamera t;
    t.Setup({0, -5, 0}, {0, 0, 0}, {0, 0, 1}, 0.1f, 100, 0.5f, 1, CameraTypeFree);
    t.SlewVec({0, 0.1f, 0});
    t.Move(0, true);
    ExpectVecNear(t.GetPosition(), {0, -5 * std::cos(0.1f), 5 * std::sin(0.1f)}, 1e-5f);
}

TEST_F(CameraTest, SlewWithoutOrbitTurnsThenWalks) {
    ClsCamera c;
    c.Setup({0, 0, 0}, {0, 2, 0}, {0, 0, 1}, 0.1f, 100, 0.5f, 1, CameraTypeFree);
    c.SlewVec({static_cast<float>(M_PI / 2), 0, 0.5f});
    // The turn comes first: the focus swings about the eye from (0, 2, 0) to (2, 0, 0), then both
    // walk 0.5 along the new direction. Walking first would have left the eye at (0, 0.5, 0).
    c.Move(0, false);
    ExpectVecNear(c.GetPosition(), {0.5f, 0, 0}, 1e-6f);
    ExpectVecNear(c.GetFocus(), {2.5f, 0, 0}, 1e-6f);

    // Keys move first, then the slew runs from there.
    ClsCamera k;
    k.Setup({0, 0, 0}, {0, 2, 0}, {0, 0, 1}, 0.1f, 100, 0.5f, 1, CameraTypeFree);
    k.SlewVec({0, 0, 0.25f});
    // The test sets no step, so the key adds the default 0.05 and the slew 0.25, which makes 0.3.
    k.Move(MoveForward, false);
    ExpectVecNear(k.GetPosition(), {0, 0.3f, 0});
    ExpectVecNear(k.GetFocus(), {0, 2.3f, 0});
}

TEST_F(CameraTest, NoKeysAndNoSlewLeaveTheCameraAlone) {
    ClsCamera c = Level();
    EXPECT_FALSE(c.Slewing());
    c.Move(0, true);
    RecordWriter moved, still;
    c.PutToFile(moved);
    Level().PutToFile(still);
    // Comparing the written blocks byte for byte checks all the stored fields at once, without a
    // tolerance.
    EXPECT_EQ(moved.Data(), still.Data());
}

// ------------------------------------------------------- Clone and Tween

TEST_F(CameraTest, CloneCopiesEverythingButTheSlew) {
    ClsCamera a;
    a.Setup({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, 0.2f, 80, 0.7f, 1.3f, CameraTypeOverhead, 5, 3);
    a.SlewVec({0.1f, 0.2f, 0.3f});
    EXPECT_TRUE(a.Slewing());
    ClsCamera b = a.Clone();
    EXPECT_FALSE(b.Slewing());
    RecordWriter wa, wb;
    a.PutToFile(wa);
    b.PutToFile(wb);
    // The blocks match although one camera slews and the other does not, so the slew is no part of
    // the layout block.
    EXPECT_EQ(wa.Data(), wb.Data());
}

TEST_F(CameraTest, TweenBlendsPlacesAndLensButKeepsTheStartPlanesAndType) {
    ClsCamera a;
    a.Setup({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.1f, 100, 0.5f, 1.5f, CameraTypeCue, 2, 1);
    a.SlewVec({0.1f, 0, 0});
    ClsCamera b;
    b.Setup({2, 4, 3}, {3, 2, 0}, {1, 0, 0}, 1, 50, 1, 2, CameraTypeOverhead, 8, 6);

    struct Case {
        float howfar, tweenFocus;
        Vec3 position, focus;
        float fov, aspect;
    } cases[] = {
        {0, -1, {0, 0, 1}, {1, 0, 0}, 0.5f, 1.5f},
        {1, -1, {2, 4, 3}, {3, 2, 0}, 1, 2},
        {0.5f, 0.25f, {1, 2, 2}, {1.5f, 0.5f, 0}, 0.75f, 1.75f},
        {2, -1, {4, 8, 5}, {5, 4, 0}, 1.5f, 2.5f},  // not clamped
    };
    // Each value runs from a to b by the fraction: the eye at 0.5 is halfway, (1, 2, 2), while a
    // focus fraction of 0.25 gives (1.5, 0.5, 0). A focus fraction of -1 means use howfar. At 2
    // the blend runs on past b, so the fov of 0.5 to 1 becomes 1.5.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.howfar << " / " << k.tweenFocus);
        const ClsCamera t = a.Tween(b, k.howfar, k.tweenFocus);
        ExpectVecNear(t.GetPosition(), k.position);
        ExpectVecNear(t.GetFocus(), k.focus);
        // Up is neither blended nor copied: the cameras hold (0, 1, 0) and (1, 0, 0), yet the
        // result has world z.
        ExpectVecNear(t.GetUp(), {0, 0, 1}, 0);
        EXPECT_FLOAT_EQ(t.fov, k.fov);
        EXPECT_FLOAT_EQ(t.aspect, k.aspect);
        EXPECT_EQ(t.near, 0.1f);
        EXPECT_EQ(t.far, 100.0f);
        EXPECT_EQ(t.CameraType, CameraTypeCue);
        EXPECT_EQ(t.OrthoWidth, 2.0f);
        EXPECT_EQ(t.OrthoHeight, 1.0f);
        EXPECT_FALSE(t.Slewing());
    }
    // The default focus fraction follows howfar.
    ExpectVecNear(a.Tween(b, 0.5f).GetFocus(), {2, 1, 0});
}

}  // namespace
