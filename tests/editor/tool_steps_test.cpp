// The editor tools' presses on small scenes: what each press reads (the
// pointer's points, the highlight, the answers of its boxes), what it makes
// or fills, what it reports and which mode follows on the mode stack.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/texturing.h"
#include "editor/tool_steps.h"
#include "editor/undo_ring.h"
#include "engine/cls_grid.h"
#include "foundation/log.h"
#include "physics/table_load_fixture.h"
#include "recording_editor_window.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "scene/scene_arrays.h"

namespace {

// Feeds presses to EditorToolStep and checks the scene, the recorded window calls, the error log
// and the mode stack. Setmode starts a tool, Point fills the pointer state and highlight, and
// Press runs one step in whatever mode is current, so successive presses walk through a tool.
// Grid, undo ring, tool records, modes and pointer are shared state reached through accessor
// functions. The pointer must be set before a press, and an answer must be queued in
// editor.answers before the press that opens its box.
class ToolStepsTest : public ::testing::Test, protected TableLoadFixture {
protected:
    ToolStepsTest() {
        // These records outlive a test, so they are reset here and again in the destructor;
        // otherwise a tool could start with another test's points.
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
        EditorTools() = ToolRecords{};
        InPlay().Scene = scene;
        // The 4 by 2 size matters to the strip test, whose texture coordinates are worked out from
        // it.
        scene->setwidthHeight(4, 2);
        // Picking sits in slot 1, so a finished tool that returns to it shows as mode 9 in slot 1.
        Setmode(kEditorPick, 1, true);
        errorsBefore = ErrorFormText().size();
    }
    ~ToolStepsTest() override {
        Grid() = ClsGrid{};
        Undo() = UndoRing{};
        EditorTools() = ToolRecords{};
    }

    SceneRecord& S() { return scene->Data(); }
    Vec3 Pos(int v) { return scene->GetVertexPosition(static_cast<int16_t>(v)); }
    int16_t Vert(const Vec3& p, bool selected = false) {
        const int16_t v = static_cast<int16_t>(scene->addvert(p));
        S().Vertices[size_t(v)].Selected = selected;
        return v;
    }
    // Makes new vertices for its points, so two paths never share one. The extendpath calls
    // lengthen the path that AddPath has just begun, and the path is left unselected.
    int16_t PathOver(const std::vector<Vec3>& points) {
        const int16_t ip = scene->AddPath();
        for (const Vec3& p : points) scene->extendpath(Vert(p));
        S().Paths[size_t(ip)].Selected = false;
        return ip;
    }
    // The pointer at p (on the grid, z = 0 its foot) with the highlight given.
    void Point(const Vec3& p, int16_t vertex = 0, int16_t path = 0, int16_t skin = 0) {
        ShotControlState& sc = ShotControl();
        sc.MousePoint = p;
        // With a vertex given, the pick point snaps to that vertex and p remains only in
        // MousePoint. That is why many presses below pass the origin together with a vertex
        // number.
        sc.PickPoint = vertex ? Pos(vertex) : p;
        sc.PickPointOnGrid = {sc.PickPoint.x, sc.PickPoint.y, 0};
        // Starting from an empty highlight keeps the previous press's vertex, path or skin from
        // leaking into this one.
        S().Highlight = HighlightState{};
        S().Highlight.vertex = vertex;
        S().Highlight.path = path;
        S().Highlight.skin = skin;
        S().Highlight.triangle = skin ? 1 : 0;
    }
    // The mode is read at the time of the call, so a repeated press acts in the mode the last one
    // left behind.
    void Press(int16_t Shift = 0) { EditorToolStep(editor, *scene, Modes().mode, Shift); }
    void PressAt(const Vec3& p, int16_t vertex = 0, int16_t path = 0) {
        Point(p, vertex, path);
        Press();
    }
    // The current mode and its slot.
    std::pair<int, int> Mode() { return {Modes().mode, Modes().ModeStackPointer}; }
    // The log text only grows, so the part after the length noted in the constructor is what this
    // test reported.
    QString Errors() { return ErrorFormText().mid(errorsBefore); }
    static void Near(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }

    // Held by a shared pointer because the scene in play refers to the same object.
    std::shared_ptr<clsscene> scene = std::make_shared<clsscene>();
    RecordingEditorWindow editor;
    qsizetype errorsBefore = 0;
};

using Modes2 = std::pair<int, int>;

TEST_F(ToolStepsTest, PickingSelectsAndStartsADragOrTogglesWithAModifier) {
    const int16_t v = Vert({1, 1, 0.25f});
    Point(Pos(v), v);
    // With a modifier the mode stays at picking: 2 selects the vertex here and 1 below deselects
    // it. Without one, the press selects and also starts the drag, mode 10 in slot 2.
    Press(2);
    EXPECT_TRUE(S().Vertices[size_t(v)].Selected);
    EXPECT_EQ(Mode(), Modes2(9, 1));
    // The wheel offset takes on the picked vertex's height, 0.25, and the window is told the same
    // value.
    EXPECT_FLOAT_EQ(ShotControl().WheelOffset, 0.25f);
    EXPECT_EQ(editor.log, (QStringList{"Wheel 0.25", "PointerRay"}));
    Press(1);
    EXPECT_FALSE(S().Vertices[size_t(v)].Selected);
    Press(0);
    EXPECT_TRUE(S().Vertices[size_t(v)].Selected);
    EXPECT_EQ(Mode(), Modes2(10, 2));
    Press(0);  // the drop toggles it and goes back to picking
    EXPECT_FALSE(S().Vertices[size_t(v)].Selected);
    EXPECT_EQ(Mode(), Modes2(9, 1));
}

TEST_F(ToolStepsTest, AStripOfThreePressesPicksOrAddsVertices) {
    const int16_t existing = Vert({1, 0.5f, 0});
    Setmode(kStartStrip, 2, true);
    // The existing vertex is number 1. This press adds number 2, the next reuses 1 through the
    // highlight, and the third adds 3, which gives the indices 2, 1, 3 and only three vertices.
    PressAt({-2, -1, 0});
    EXPECT_EQ(Mode(), Modes2(8, 3));
    PressAt({0, 0, 0}, existing);
    PressAt({0, -1, 0});
    EXPECT_EQ(Mode(), Modes2(8, 3));
    ASSERT_EQ(S().SkinCount, 1);
    const Skin& skin = S().Skins[1];
    EXPECT_FALSE(skin.isfan);
    EXPECT_EQ(skin.MaterialIndex, 1);
    EXPECT_EQ(skin.ObjectIndex, 0);
    ASSERT_EQ(skin.VertexCount, 3);
    EXPECT_EQ(skin.Indices[1], 2);
    EXPECT_EQ(skin.Indices[2], existing);
    EXPECT_EQ(skin.Indices[3], 3);
    EXPECT_EQ(S().VertexCount, 3);
    // Vertices made for a strip carry flag 0, unlike the free vertex of the next test, which
    // carries 1.
    EXPECT_EQ(S().Vertices[2].Flags, 0);
    // Planar coordinates over the 4 x 2 table, normal up.
    const std::vector<Vec2> uv{{0, 0}, {0.75f, 0.75f}, {0.5f, 0}};
    // u is x / 4 + 0.5 and v is y / 2 + 0.5, so (-2, -1) gives (0, 0) and (1, 0.5) gives (0.75,
    // 0.75).
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(skin.TexCoords[size_t(k)].x, uv[size_t(k - 1)].x);
        EXPECT_FLOAT_EQ(skin.TexCoords[size_t(k)].y, uv[size_t(k - 1)].y);
        Near(skin.Normals[size_t(k)], {0, 0, 1});
    }
    // A fan starts the same way.
    Setmode(kStartFanStrip, 2, true);
    PressAt({1, 1, 0});
    EXPECT_EQ(Mode(), Modes2(16, 3));
    EXPECT_TRUE(S().Skins[2].isfan);
}

TEST_F(ToolStepsTest, PathsVerticesAndPockets) {
    Setmode(kPathFirstVertex, 2, true);
    // The first press begins the path and moves on to mode 24 in slot 3; the second extends the
    // same path and stays there.
    PressAt({0, 0, 0});
    PressAt({1, 0, 0});
    EXPECT_EQ(Mode(), Modes2(24, 3));
    ASSERT_EQ(S().PathCount, 1);
    EXPECT_EQ(S().Paths[1].VertexCount, 2);

    // Two presses at one point make one free vertex.
    const int before = S().VertexCount;
    Setmode(kNewVertex, 2, true);
    PressAt({0.5f, 0.5f, 0});
    // A difference of 0.0005 in height still counts as the same point, so the positions need not
    // be equal to the last digit.
    PressAt({0.5f, 0.5f, 0.0005f});
    EXPECT_EQ(S().VertexCount, before + 1);
    EXPECT_EQ(S().Vertices[size_t(before + 1)].Flags, 1);
    EXPECT_EQ(Mode(), Modes2(57, 2));

    // Pockets one after another, each pushed a slot higher.
    Setmode(kPocketCentre, 2, true);
    PressAt({-1, -0.5f, 0});
    EXPECT_EQ(Mode(), Modes2(14, 3));
    // Counted after the centre press, so the 37 new vertices all come from the rim press. The
    // first of them lies 0.2 below the pressed centre.
    const int verts = S().VertexCount;
    PressAt({-0.9f, -0.5f, 0});
    EXPECT_EQ(Mode(), Modes2(13, 4));
    EXPECT_EQ(S().VertexCount, verts + 37);
    Near(Pos(verts + 1), {-1, -0.5f, -0.2f});
    PressAt({1, -0.5f, 0});
    EXPECT_EQ(Mode(), Modes2(14, 5));
}

TEST_F(ToolStepsTest, RevolveRefusesWhatIsNoProfileOrAxisAndReadsItsSides) {
    const int16_t profile = PathOver({{0.2f, 0, 0}, {0.3f, 0, 0.1f}, {0.2f, 0, 0.2f}});
    const int16_t axis = PathOver({{0, 0, 0}, {0, 0, 1}});
    Setmode(kRevolveProfile, 2, true);
    // No path is highlit, so the step shows its help and stays in the profile mode.
    PressAt({0, 0, 0});
    EXPECT_EQ(editor.log, QStringList{"Help help: The Profile must be a path with"});
    EXPECT_EQ(Mode(), Modes2(26, 2));
    PressAt({0, 0, 0}, 0, profile);
    EXPECT_EQ(Mode(), Modes2(25, 3));

    editor.log.clear();
    // Two refusals: first nothing is highlit, then the profile itself is offered as its own axis.
    // Both beep and leave the tool waiting for an axis.
    PressAt({0, 0, 0});
    PressAt({0, 0, 0}, 0, profile);
    EXPECT_EQ(editor.log, (QStringList{"Beep", "Help help: The axis of rotation must be a path with two points", "Beep",
                                       "Message The Axis must be a different path from the profile"}));
    EXPECT_EQ(Mode(), Modes2(25, 3));

    // Empty, not a number, past 16 bits, none: nothing built, reported, mode kept.
    const int objects = S().ObjectCount;
    const int verts = S().VertexCount;
    // Each answer fails in its own way. The empty text and "x" are type mismatches, hence the
    // count of 2 below; 40000 is above the 16-bit limit of 32767; 0 sides leads to a division by
    // zero.
    for (const char* answer : {"", "x", "40000", "0"}) {
        editor.log.clear();
        editor.answers = QStringList{answer};
        PressAt({0, 0, 0}, 0, axis);
        // The single entry shows that a bad answer opens no further box; the failure goes to the
        // error log instead.
        EXPECT_EQ(editor.log, QStringList{"Input Sides: |  | "}) << answer;
        EXPECT_EQ(Mode(), Modes2(25, 3)) << answer;
        EXPECT_EQ(S().ObjectCount, objects) << answer;
        EXPECT_EQ(S().VertexCount, verts) << answer;
    }
    EXPECT_EQ(Errors().count("Type mismatch at "), 2) << Errors().toStdString();
    EXPECT_TRUE(Errors().contains("Overflow at "));
    EXPECT_TRUE(Errors().contains("Division by zero at "));

    // The mode was kept through the failures, so the same press with a usable answer completes the
    // tool without picking the profile again.
    editor.answers = QStringList{"8"};
    PressAt({0, 0, 0}, 0, axis);
    EXPECT_EQ(Mode(), Modes2(9, 1));
    ASSERT_EQ(S().ObjectCount, objects + 1);
    EXPECT_EQ(S().Objects[size_t(S().ObjectCount)].name, "Revolution (8)");
    EXPECT_EQ(S().Skins[size_t(S().SkinCount)].MaterialIndex, 6);
    // The record keeps the chosen paths and the number of sides after the tool has finished.
    const RevolutionSpec& r = EditorTools().RevolveParams;
    EXPECT_EQ(r.ProfilePath, profile);
    EXPECT_EQ(r.AxisPath, axis);
    EXPECT_EQ(r.sides, 8);
    EXPECT_EQ(r.FirstStep, 0);
}

TEST_F(ToolStepsTest, AProfileOfMoreThanFiftyPointsIsNoProfile) {
    std::vector<Vec3> points;
    for (int i = 0; i < 51; ++i) points.push_back({0.01f * float(i), 0, 0});
    const int16_t longPath = PathOver(points);
    // Dropping one point gives a path of exactly 50, the longest length accepted; 51 is refused.
    points.pop_back();
    const int16_t fifty = PathOver(points);
    Setmode(kRevolveProfile, 2, true);
    PressAt({0, 0, 0}, 0, longPath);
    EXPECT_EQ(Mode(), Modes2(26, 2));
    Setmode(kExtrudeProfile, 2, true);
    PressAt({0, 0, 0}, 0, longPath);
    EXPECT_EQ(Mode(), Modes2(42, 2));
    // Both tools refuse the long path, but revolving shows its help while extruding only beeps.
    EXPECT_EQ(editor.log, (QStringList{"Help help: The Profile must be a path with", "Beep"}));
    PressAt({0, 0, 0}, 0, fifty);
    EXPECT_EQ(Mode(), Modes2(43, 3));
}

TEST_F(ToolStepsTest, ExtrudeAlongEachPathPicked) {
    const int16_t profile = PathOver({{-0.1f, 0, 0}, {0, 0.1f, 0}, {0.1f, 0, 0}});
    const int16_t along1 = PathOver({{0, 0, 0}, {1, 0, 0}});
    const int16_t along2 = PathOver({{0, 1, 0}, {1, 1, 0}});
    Setmode(kExtrudeProfile, 2, true);
    PressAt({0, 0, 0}, 0, profile);
    // The centre of the profile; the up direction is measured from here by the following press.
    PressAt({0, 0, 0});
    PressAt({0, 0, 0});  // an up on the centre is no direction
    EXPECT_EQ(Mode(), Modes2(45, 4));
    EXPECT_TRUE(Errors().contains("Division by zero at "));
    // Up is the pressed point minus the centre, brought to length 1: (0, 2, 0) becomes (0, 1, 0).
    PressAt({0, 2, 0});
    EXPECT_EQ(Mode(), Modes2(46, 5));
    Near(EditorTools().ExtrudeParams.up, {0, 1, 0});
    PressAt({0, 0, 0});
    EXPECT_EQ(editor.log.last(), "Beep");
    const int objects = S().ObjectCount;
    // Each path picked builds one object and the mode stays at 46, so further paths can follow
    // with the same profile, centre and up. SweepPath holds the last one.
    PressAt({0, 0, 0}, 0, along1);
    PressAt({0, 0, 0}, 0, along2);
    EXPECT_EQ(S().ObjectCount, objects + 2);
    EXPECT_EQ(EditorTools().ExtrudeParams.SweepPath, along2);
    EXPECT_EQ(EditorTools().ExtrudeParams.MaterialIndex, 1);
    EXPECT_EQ(Mode(), Modes2(46, 5));
}

TEST_F(ToolStepsTest, LineRepeatsReadTheAnswersNumericValue) {
    // With a single selected vertex, the number of new vertices equals the number of copies.
    Vert({0, 0, 0}, true);
    Setmode(kMoveReference, 2, true);
    struct Row {
        const char* answer;
        int copies;
    };
    // Unlike the revolve tool, text without a number does not hold the tool back: it makes no
    // copies, and the mode returns to the reference point. 2.5 makes two copies.
    for (const Row& row : {Row{"0", 0}, Row{"abc", 0}, Row{"", 0}, Row{"2.5", 2}}) {
        const int verts = S().VertexCount;
        editor.log.clear();
        editor.answers = QStringList{row.answer};
        PressAt({0, 0, 0});
        EXPECT_EQ(Mode(), Modes2(56, 3));
        PressAt({0.5f, 0, 0});
        EXPECT_EQ(editor.log, QStringList{"Input How many repeats do you require ? | Repeat in a line | 1"});
        EXPECT_EQ(S().VertexCount, verts + row.copies) << row.answer;
        EXPECT_EQ(Mode(), Modes2(55, 2)) << row.answer;
    }
    // The step is 0.5 along x, so the second copy stands at 2 * 0.5 = 1.
    Near(Pos(S().VertexCount), {1, 0, 0});
}

TEST_F(ToolStepsTest, ArcRepeatAndRotation) {
    const int16_t v = Vert({1, 0, 0}, true);
    Setmode(kRepeatCentre, 2, true);
    PressAt({0, 0, 0});
    PressAt({1, 0, 0});
    // An answer that is no number makes nothing and keeps mode 50, so only the third press has to
    // be repeated.
    editor.answers = QStringList{"x"};
    PressAt({0, 1, 0});
    EXPECT_EQ(Mode(), Modes2(50, 4));
    EXPECT_EQ(S().VertexCount, 1);
    editor.answers = QStringList{"5"};
    PressAt({0, 1, 0});
    EXPECT_EQ(editor.log.last(), "Input How many onthe arc (including the original)? | Repeat in an arc | 5");
    EXPECT_EQ(S().VertexCount, 6);
    EXPECT_EQ(EditorTools().ArcRepeatParams.count, 5);
    EXPECT_EQ(Mode(), Modes2(9, 1));

    // A quarter turn about the upright axis through the origin.
    for (int i = 2; i <= S().VertexCount; ++i) S().Vertices[size_t(i)].Selected = false;
    // Slot 0 places the mode one above the current slot: picking is in 1, so this mode takes 2 and
    // the next one 3.
    Setmode(kAxisFirstPoint, 0, true);
    PressAt({0, 0, 0});
    EXPECT_EQ(Mode(), Modes2(85, 3));
    editor.answers = QStringList{"90"};
    PressAt({0, 0, 1});
    EXPECT_EQ(editor.log.last(), "Input Angle (in degrees): | Rotated the selected items by:- | 90");
    // Turning (1, 0, 0) by 90 degrees about +z brings it to (0, 1, 0), up to rounding in the
    // cosine.
    Near(Pos(v), {std::cos(1.5707964f), std::sin(1.5707964f), 0}, 1e-6f);
    // The rotation shares the arc repeat's record, with the first axis point as its centre.
    Near(EditorTools().ArcRepeatParams.centre, {0, 0, 0});
    EXPECT_EQ(Mode(), Modes2(9, 1));
}

// Three selected points A0 (0, 0, 0), A1 (1, 0, 0), A2 (0, 1, 0) moved so that
// A0 lands on B (2, 2, 0), A1 on D (2, 4, 0), and A2 into F's half-plane.
TEST_F(ToolStepsTest, AlignThreePairs) {
    // After two pairs A2 is 2 away from the axis through B and D. The third pair only turns it
    // towards F: for (2, 3, 5) the direction off the axis is +z, giving (2, 2, 2), and for (-1, 7,
    // 0) it is -x, giving (0, 2, 0).
    struct Row {
        Vec3 F;
        Vec3 A2;
    };
    for (const Row& row : {Row{{2, 3, 5}, {2, 2, 2}}, Row{{2, 3, -5}, {2, 2, -2}}, Row{{-1, 7, 0}, {0, 2, 0}}}) {
        SCOPED_TRACE(row.F.z);
        // Empties the same scene object for each row, so vertex numbers start again at 1 while the
        // scene in play stays the one under test.
        S() = clsscene{}.Data();
        const int16_t a0 = Vert({0, 0, 0}, true), a1 = Vert({1, 0, 0}, true), a2 = Vert({0, 1, 0}, true);
        Setmode(kEditorPick, 1, true);
        Setmode(kMoveVertex, 2, true);
        PressAt({0, 0, 0}, a0);
        PressAt({2, 2, 0});
        EXPECT_EQ(Mode(), Modes2(67, 5));  // pushed twice
        EXPECT_TRUE(EditorTools().Align.Moved);
        // The first pair only shifts the selection, here by (2, 2, 0), so A1 goes from (1, 0, 0)
        // to (3, 2, 0).
        Near(Pos(a1), {3, 2, 0});
        PressAt({0, 0, 0}, a1);
        PressAt({2, 4, 0});
        EXPECT_EQ(Mode(), Modes2(69, 7));
        // The second pair turns and scales about B. A1's offset (1, 0, 0) becomes (0, 2, 0), a
        // quarter turn with factor 2, so A2's offset (0, 1, 0) becomes (-2, 0, 0) and it lands on
        // (0, 2, 0).
        Near(Pos(a1), {2, 4, 0});
        Near(Pos(a2), {0, 2, 0});
        PressAt({0, 0, 0}, a2);
        PressAt(row.F);
        EXPECT_EQ(Mode(), Modes2(70, 8));
        // B and D lie on the axis of the last turn, so the points already placed on them must not
        // move.
        Near(Pos(a0), {2, 2, 0});
        Near(Pos(a1), {2, 4, 0});
        Near(Pos(a2), row.A2);
    }
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(ToolStepsTest, AlignRefusesZeroLengths) {
    const int16_t a = Vert({1, 0, 0}, true);
    Setmode(kAlignSecondVertex, 2, true);
    // Set directly in place of the first pair's presses. With C also at the origin, the length
    // from B to C is zero and no scale can be found; the error comes with the second press, and
    // the mode stays.
    EditorTools().Align.Onto1 = {0, 0, 0};
    PressAt({0, 0, 0});  // C on B
    PressAt({0, 1, 0});
    EXPECT_EQ(Mode(), Modes2(68, 3));
    EXPECT_TRUE(Errors().contains("Division by zero at"));
    Setmode(kAlignThirdVertex, 2, true);
    // The axis now runs from the origin along z, and E at (0, 0, 5) lies on it, so E gives no
    // direction to turn from.
    EditorTools().Align.Onto2 = {0, 0, 1};
    PressAt({0, 0, 5});  // E on the axis
    PressAt({0, 1, 0});
    EXPECT_EQ(Mode(), Modes2(70, 3));
    // One check at the end covers both refusals: neither may have moved the selected vertex.
    Near(Pos(a), {1, 0, 0});
    EXPECT_TRUE(std::isfinite(Pos(a).x));
}

TEST_F(ToolStepsTest, HeadAndFootNeedAVertex) {
    const int16_t foot = Vert({-1, 0, 0}), head = Vert({1, 0, 0});
    Setmode(kTableFoot, 2, true);
    // A press on empty space shows a message and keeps the mode, for the foot and for the head
    // alike.
    PressAt({0, 0, 0});
    EXPECT_EQ(Mode(), Modes2(31, 2));
    PressAt({0, 0, 0}, foot);
    EXPECT_EQ(Mode(), Modes2(32, 3));
    PressAt({0, 0, 0});
    EXPECT_EQ(Mode(), Modes2(32, 3));
    PressAt({0, 0, 0}, head);
    // Picking is pushed onto slot 4 here; the stack does not fall back to slot 1 as it does after
    // revolving.
    EXPECT_EQ(Mode(), Modes2(9, 4));
    EXPECT_EQ(editor.log, (QStringList{"Message You must select a VERTEX", "Message You must select a VERTEXT"}));
    EXPECT_EQ(scene->footvert(), foot);
    EXPECT_EQ(scene->headvert(), head);
}

TEST_F(ToolStepsTest, RedefiningAPocketClearsTheRimVertexsOwnPocket) {
    const int16_t centre = Vert({0, 0, -0.2f}), rim = Vert({0.1f, 0, 0}), other = Vert({1, 1, 1});
    scene->SetPocketAimPoint(rim, other);  // the rim vertex was a pocket itself
    Setmode(kPocketBottom, 0, true);
    PressAt({0, 0, 0}, centre);
    EXPECT_EQ(Mode(), Modes2(120, 3));
    PressAt({0, 0, 0}, rim);
    // Vertices count from 1, so 0 means that no pocket is attached. Without the clearing, the rim
    // vertex would still aim at the other one.
    EXPECT_EQ(S().Vertices[size_t(rim)].AimVertex, 0);
    EXPECT_EQ(S().Vertices[size_t(centre)].AimVertex, rim);
    // The tool goes back to asking for a pocket bottom, one slot higher, ready for another pocket.
    EXPECT_EQ(Mode(), Modes2(119, 4));
}

TEST_F(ToolStepsTest, LightsBudsFlatObjectsAndTheGrid) {
    Setmode(kLightPosition, 0, true);
    const int lights = S().LightCount;
    // Position and target take one press each and together make one light; the mode then returns
    // to the first step for another.
    PressAt({0, 0, 1});
    PressAt({1, 0, 0});
    EXPECT_EQ(S().LightCount, lights + 1);
    EXPECT_EQ(S().Lights[size_t(S().LightCount)].LightType, 1);
    EXPECT_EQ(Mode(), Modes2(80, 2));

    Setmode(kBudOrigin, 0, true);
    // Made before the presses so that the third can pick it. The bud's up is that existing vertex,
    // while its origin and at points are made by the presses.
    const int16_t up = Vert({0, 0, 1});
    PressAt({0, 0, 0});
    PressAt({1, 0, 0});
    PressAt({0, 0, 0}, up);
    EXPECT_EQ(Mode(), Modes2(100, 3));
    const Bud& bud = S().Buds[size_t(S().BudCount)];
    EXPECT_EQ(S().Vertices[size_t(bud.Origin)].Flags, 1);
    Near(Pos(bud.At), {1, 0, 0});
    EXPECT_EQ(bud.Up, up);

    // Grid through three points: origin (1, 1, 0), y along +x, the plane upright.
    Setmode(kGridOrigin, 2, true);
    PressAt({1, 1, 0});
    PressAt({2, 1, 0});
    PressAt({1, 1, 1});
    EXPECT_EQ(Mode(), Modes2(9, 1));
    // The three points span the plane y = 1, so projecting (5, 7, 3) changes only y.
    Near(Grid().ProjectOntoGrid({5, 7, 3}), {5, 1, 3});

    // Flatten into object: three vertices, a name, picking again.
    const int16_t skin = scene->Addskin(1, false, 0);
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}}) scene->Continueskin(Vert(p), {0, 0}, {0, 0, 1});
    // The selected skins are what goes into the object. This one was added with object 0 and must
    // end up pointing at the new last object.
    S().Skins[size_t(skin)].Selected = true;
    Setmode(kSelectOriginVertex, 0, true);
    // Queued ahead of time; the name is asked for on the third press.
    editor.answers = QStringList{"Sign"};
    PressAt({0, 0, 0});
    PressAt({0, 0, 1});
    PressAt({1, 0, 0});
    EXPECT_EQ(editor.log.last(), "Input name: | Flat object | ");
    EXPECT_EQ(Mode(), Modes2(9, 1));
    EXPECT_EQ(S().Objects[size_t(S().ObjectCount)].name, "Sign");
    EXPECT_EQ(S().Skins[size_t(skin)].ObjectIndex, S().ObjectCount);
}

TEST_F(ToolStepsTest, TextureProjectionTakesEachPressesFootOnTheGrid) {
    const int16_t skin = scene->Addskin(1, false, 0);
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}})
        scene->Continueskin(Vert(p), {0, 0}, {0, 0, 1});
    scene->UpdateSkins(true);
    S().Skins[size_t(skin)].Selected = true;
    Setmode(kProjectTriangle, 0, true);
    // Nothing is highlit, so the press beeps and the tool goes on waiting for a triangle.
    PressAt({0, 0, 0});
    EXPECT_EQ(editor.log, QStringList{"Beep"});
    EXPECT_EQ(Mode(), Modes2(90, 2));
    // A triangle entry left from an earlier pick is no highlight.
    S().Highlight.triangle = 1;
    // Press is called without Point, which would wipe the triangle entry just set. The skin entry
    // is 0, and that alone must be enough to refuse.
    Press();
    EXPECT_EQ(Mode(), Modes2(90, 2));
    Point({0, 0, 0}, 0, 0, skin);
    Press();
    EXPECT_EQ(Mode(), Modes2(91, 3));
    // The pointer's movement leaves the foot where the presses find it.
    const std::vector<Vec3> feet{{0.1f, 0.1f, 0}, {0.3f, 0.2f, 0}, {0.6f, 0.1f, 0}, {0.6f, 0.4f, 0}, {0.7f, 0.5f, 0}};
    for (size_t i = 0; i < feet.size(); ++i) {
        S().Highlight = HighlightState{};
        // Only the foot on the grid gets the wanted value, while the other two pointer positions
        // are set far off at (9, 9, 9). A step that read one of those would store a wrong point.
        ShotControl().PickPointOnGrid = feet[i];
        ShotControl().MousePoint = ShotControl().PickPoint = {9, 9, 9};
        Press();
        // Tool points count from 1, so the first press fills entry 1.
        Near(Texturing().Points[i + 1], feet[i]);
    }
    // The fifth point completes the tool, and picking is back in slot 1.
    EXPECT_EQ(Mode(), Modes2(9, 1));
    EXPECT_TRUE(Errors().isEmpty());
}

}  // namespace
