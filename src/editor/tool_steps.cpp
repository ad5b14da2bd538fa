/*
 * Runs one step of an editor tool for a left press. EditorToolStep gathers the window, scene,
 * keys, pointer and records into a Press, StepOf turns the mode into a function, and that function
 * does its work inside an error trap. What a tool has gathered passes from press to press through
 * g_tools, or through the texturing frame for the projection tool, and the mode a step sets
 * decides what the next press does. Later steps therefore rely on the earlier ones having filled
 * their fields. A step that returns or raises before its mode change is run again by the next
 * press.
 */
#include "editor/tool_steps.h"

#include <utility>

#include "editor/editor_window.h"
#include "editor/scene_edits.h"
#include "editor/scene_picking.h"
#include "editor/structural_edits.h"
#include "editor/texturing.h"
#include "engine/cls_grid.h"
#include "foundation/error_trap.h"
#include "foundation/sound_engine.h"
#include "protocol/leading_number.h"
#include "platform/system/program_error.h"
#include "rules/modes.h"
#include "rules/shot_control_state.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"
#include "scene/table_generator.h"

namespace {

// The one set of records: steps reach it through Press::tools, other code through EditorTools.
ToolRecords g_tools;

constexpr int kTypeMismatch = 13;
constexpr int kDivisionByZero = 11;
// A new vertex closer than this to an existing one is not made.
constexpr float kSameVertex = 0.001f;
// The flags of a vertex made by a step that names none, and of a free vertex.
constexpr int16_t kPlainVertex = 0;
constexpr int16_t kFreeVertex = 1;
// The material of a new strip or fan, of an extrusion and of a revolution.
constexpr int16_t kStripMaterial = 1;
constexpr int16_t kExtrusionMaterial = 1;
constexpr int16_t kRevolutionMaterial = 6;
constexpr int16_t kPointLight = 1;
constexpr float kFullTurn = 6.2831855f;

// One press: the window, the scene, the modifier keys, the pointer, the records.
struct Press {
    // Holds references only, so a Press must not outlive the call that built it. The pointer
    // member is the live ShotControl state, not a snapshot: a change a step makes there shows
    // through it at once.
    EditorWindow& window;
    clsscene& scene;
    int16_t Shift;
    const ShotControlState& pointer;
    ToolRecords& tools;
};

// The text of an input box as a whole number: "Type mismatch" (13) when it
// is not a number, "Overflow" (6) past 16 bits; a half goes to the even one.
int16_t WholeNumber(const QString& answer) {
    // Empty text leaves ok false too, so it raises like any other text that is no number. Ties go
    // to even: 2.5 gives 2 and 3.5 gives 4.
    bool ok = false;
    const double v = answer.trimmed().toDouble(&ok);
    if (!ok) RaiseError(QStringLiteral("Type mismatch"), kTypeMismatch);
    return RoundInteger(v);
}

// The highlit vertex, or a new vertex at p with the flags given.
int16_t PickOrAdd(Press& p, const Vec3& at, int16_t flags = kPlainVertex) {
    // Index 0 stands for no highlit vertex. When an existing vertex is reused, the flags argument
    // is ignored and the vertex keeps its own.
    if (const int16_t vi = HighlitVertex(p.scene)) return vi;
    return ToInteger(p.scene.addvert(at, flags));
}

// The highlit path when it can be a profile; 0 otherwise.
int16_t HighlitProfile(const clsscene& scene) {
    const int16_t ip = HighlitPath(scene);
    // The test for 0 comes first so that At is not asked for path 0. A path of 50 vertices still
    // passes, one of 51 does not; the caller gets 0 in both refusals and cannot tell them apart.
    if (ip == 0 || At(scene.Data().Paths, ip).VertexCount > kLongestProfile) return 0;
    return ip;
}

void Push(int32_t mode) { Setmode(mode, 0, true); }
// Ends the arc, axis, flatten and texture tools by naming the picking mode outright instead of
// popping; it passes slot 1 where Push passes 0.
void BackToPicking() { Setmode(kEditorPick, 1, true); }
// A tool's point kept, and on to its next mode.
void Keep(Vec3& field, const Vec3& point, int32_t next) {
    // The field belongs to a tool record or another lasting record, so the point is still there
    // when a later press needs it.
    field = point;
    Push(next);
}

// ------------------------------------------------------------ picking and moving

void Pick(Press& p) {
    Vec3 vertex;
    if (const int16_t vi = HighlitVertex(p.scene)) {
        // The wheel height is taken from the vertex first, then shown in the window, and the
        // pointer ray is refreshed last so that it follows the new height. Without a highlit
        // vertex the height stays as it was.
        vertex = p.scene.GetVertexPosition(vi);
        // The pointer stays at the vertex's height while it is dragged.
        ShotControl().WheelOffset = Grid().DistanceFromGrid(vertex);
        p.window.SetWheel(ShotControl().WheelOffset);
        p.window.UpdatePointerRay();
    }
    // With a modifier key held the press changes the highlight only: no drag start is stored and
    // the mode stays, so the next press picks again. A plain press stores the drag start before it
    // enters the drag mode.
    if (p.Shift != 0) {
        SetHighlight(p.scene, 3);
    } else {
        SetHighlight(p.scene, 1);
        StoreDragStart(p.scene);
        Push(kEditorDrag);
    }
}

// A drag begun by Pick lasts until the next left press, which lands here. PopMode undoes the mode
// that Pick pushed.
void DropDragged(Press& p) {
    SetHighlight(p.scene, 3);
    PopMode(1);
    p.scene.UpdateSkins(true);
}

// ------------------------------------------------------------ strips, fans, paths, vertices

void StartSkin(Press& p, bool isfan, int32_t next) {
    // The vertex is settled before the skin is added, so a fault while making it leaves no skin
    // without a first vertex. StartStrip and StartFan differ only in the isfan flag and the mode
    // that follows.
    const int16_t vi = PickOrAdd(p, p.pointer.MousePoint);
    p.scene.Addskin(kStripMaterial, isfan, 0);
    ContinueSkinFlat(p.scene, vi);
    Push(next);
}
void StartStrip(Press& p) { StartSkin(p, false, kZigZagStrip); }
void StartFan(Press& p) { StartSkin(p, true, kAddFanVertex); }
// Sets no mode, so further presses keep extending the same skin until something else changes the
// mode.
void ContinueSkin(Press& p) { ContinueSkinFlat(p.scene, PickOrAdd(p, p.pointer.MousePoint)); }

void StartPath(Press& p) {
    // As with a skin, the vertex comes before the path, so a fault in adding it leaves no empty
    // path behind.
    const int16_t vi = PickOrAdd(p, p.pointer.MousePoint);
    p.scene.AddPath();
    p.scene.extendpath(vi);
    Push(kPathVertices);
}
void ContinuePath(Press& p) { p.scene.extendpath(PickOrAdd(p, p.pointer.MousePoint)); }

void NewVertex(Press& p) {
    // Compares positions rather than the highlight: a vertex within the distance blocks the new
    // one even when it is not highlit. The mode stays, so several vertices can be placed in a row.
    if (p.scene.vertIndex(p.pointer.MousePoint, kSameVertex, 0) == 0)
        p.scene.addvert(p.pointer.MousePoint, kFreeVertex);
}

// ------------------------------------------------------------ pockets

void PocketCentre(Press& p) { Keep(p.tools.PocketPoints.start, p.pointer.MousePoint, kPocketRadius); }
void PocketRadius(Press& p) {
    p.tools.PocketPoints.end = p.pointer.MousePoint;
    // The recess needs both ends of the segment, so nothing is built until this second press.
    // Going back to kPocketCentre lets the next press start another pocket.
    MakeRecess(p.scene, p.tools.PocketPoints);
    Push(kPocketCentre);
}

void PocketBottom(Press& p) {
    // Keeps the vertex index for PocketAimPoint, because the highlight will have moved on by then.
    p.tools.PocketCentreVertex = HighlitVertex(p.scene);
    Push(kPocketAimPoint);
}
void PocketAimPoint(Press& p) {
    const int16_t aim = HighlitVertex(p.scene);
    // The rim vertex is no pocket of its own any longer.
    p.scene.SetPocketAimPoint(aim, 0);
    // Comes after the clearing call: were both presses on the same vertex, the reverse order would
    // wipe the aim just set.
    p.scene.SetPocketAimPoint(p.tools.PocketCentreVertex, aim);
    Push(kPocketBottom);
}

// ------------------------------------------------------------ revolve

void RevolveProfile(Press& p) {
    const int16_t ip = HighlitProfile(p.scene);
    // Reached both without a highlit path and with one that is too long. The mode stays, so
    // another path can be tried.
    if (ip == 0) {
        p.window.ShowHelp(QStringLiteral("The Profile must be a path with"), QStringLiteral("help"));
        return;
    }
    p.tools.RevolveParams.ProfilePath = ip;
    Push(kRevolveAxis);
}

void RevolveAxis(Press& p) {
    const int16_t ip = HighlitPath(p.scene);
    RevolutionSpec& params = p.tools.RevolveParams;
    if (ip == 0) {
        p.window.Beep();
        p.window.ShowHelp(QStringLiteral("The axis of rotation must be a path with two points"), QStringLiteral("help"));
        return;
    }
    // Compares with the profile stored by RevolveProfile; a refusal leaves the mode, so only the
    // axis has to be picked again.
    if (ip == params.ProfilePath) {
        p.window.Beep();
        p.window.SystemMessage(QStringLiteral("The Axis must be a different path from the profile"));
        return;
    }
    params.AxisPath = ip;
    params.FirstStep = 0;
    // A raise here or at the test for 0 skips Revolution and PopMode: the profile stays chosen and
    // the next press asks for the axis and the sides again.
    params.sides = WholeNumber(p.window.InputBox(QStringLiteral("Sides:"), QString(), QString()));
    // A turn in no steps has no step angle.
    if (params.sides == 0) RaiseError(QStringLiteral("Division by zero"), kDivisionByZero);
    params.MaterialIndex = kRevolutionMaterial;
    Revolution(p.scene, params);
    PopMode(3);
}

// ------------------------------------------------------------ extrude

void ExtrudeProfile(Press& p) {
    const int16_t ip = HighlitProfile(p.scene);
    if (ip == 0) {
        p.window.Beep();
        return;
    }
    p.tools.ExtrudeParams.ProfilePath = ip;
    Push(kExtrudeCentre);
}
void ExtrudeCentre(Press& p) { Keep(p.tools.ExtrudeParams.origin, p.pointer.MousePoint, kExtrudeUp); }
void ExtrudeUp(Press& p) {
    // Up is a direction measured from the centre, not a position: centre (1, 0, 0) and press (1,
    // 0, 2) give (0, 0, 2), stored as (0, 0, 1). The zero test must come before the normalising,
    // which divides by the length.
    const Vec3 up = Vec3Sub(p.pointer.MousePoint, p.tools.ExtrudeParams.origin);
    // An up picked on the centre gives the profile no frame.
    if (Vec3LengthSq(up) == 0) RaiseError(QStringLiteral("Division by zero"), kDivisionByZero);
    p.tools.ExtrudeParams.up = Vec3Normalize(up);
    Push(kExtrudePath);
}
void ExtrudePath(Press& p) {
    const int16_t ip = HighlitPath(p.scene);
    if (ip == 0) {
        p.window.Beep();
        return;
    }
    // Profile, centre and up come from the three earlier presses. No mode is set afterwards, so
    // another path can be pressed and swept with the same three.
    ExtrusionSpec& params = p.tools.ExtrudeParams;
    params.SweepPath = ip;
    params.MaterialIndex = kExtrusionMaterial;
    Extrusion(p.scene, params);
    p.scene.UpdateSkins(true);
}

// ------------------------------------------------------------ repeats and rotation

void LineFrom(Press& p) { Keep(p.tools.LineRepeatParams.start, p.pointer.MousePoint, kMoveReferenceTo); }
void LineTo(Press& p) {
    LineRepeat& params = p.tools.LineRepeatParams;
    params.end = p.pointer.MousePoint;
    // Unlike WholeNumber, this reading does not raise for a count of 0: nothing is repeated, yet
    // the mode is still popped and the tool ends.
    const double count = LeadingNumber(p.window.InputBox(QStringLiteral("How many repeats do you require ?"),
                                                         QStringLiteral("Repeat in a line"), QStringLiteral("1")));
    if (count != 0) {
        params.count = RoundInteger(count);
        RepeatInLine(p.scene, params);
    }
    PopMode(1);
}

void ArcCentre(Press& p) { Keep(p.tools.ArcRepeatParams.centre, p.pointer.MousePoint, kRepeatFrom); }
void ArcFrom(Press& p) { Keep(p.tools.ArcRepeatParams.from, p.pointer.MousePoint, kRepeatTo); }
void ArcTo(Press& p) {
    ArcRepeat& params = p.tools.ArcRepeatParams;
    params.to = p.pointer.MousePoint;
    // The count includes the original. A raise leaves the mode at kRepeatTo, so the next press
    // replaces the end point and asks again.
    params.count = WholeNumber(p.window.InputBox(QStringLiteral("How many onthe arc (including the original)?"),
                                                 QStringLiteral("Repeat in an arc"), QStringLiteral("5")));
    RepeatInArc(p.scene, params);
    BackToPicking();
}

// Uses PickPoint, so an axis end lands exactly on a highlit vertex when there is one; the repeat
// tools take MousePoint instead.
void AxisFirstPoint(Press& p) { Keep(p.tools.ArcRepeatParams.centre, p.pointer.PickPoint, kAxisSecondPoint); }
void AxisSecondPoint(Press& p) {
    const float degrees = static_cast<float>(LeadingNumber(p.window.InputBox(
        QStringLiteral("Angle (in degrees):"), QStringLiteral("Rotated the selected items by:-"), QStringLiteral("90"))));
    // Turns degrees into radians: 90 / 360 is 0.25 of a full turn, about 1.5708.
    RotateSelected(p.scene, p.tools.ArcRepeatParams.centre, p.pointer.PickPoint, degrees / 360 * kFullTurn);
    BackToPicking();
}

// ------------------------------------------------------------ grid

void GridOrigin(Press& p) { Keep(p.tools.GridPoints[1], p.pointer.PickPoint, kGridYAxis); }
void GridYAxis(Press& p) { Keep(p.tools.GridPoints[2], p.pointer.PickPoint, kGridPlanePoint); }
void GridPlanePoint(Press& p) {
    p.tools.GridPoints[3] = p.pointer.PickPoint;
    // The grid is aligned only once the third point is known, so it does not shift under the
    // pointer while the points are being picked.
    AlignGridToPoints(p.tools.GridPoints[1], p.tools.GridPoints[2], p.tools.GridPoints[3]);
    PopMode(3);
}
// Needs a single press and sets no mode, so another triangle can be pressed straight away.
void GridTriangle(Press& p) { AlignGridHighlitTriangle(p.scene); }

// ------------------------------------------------------------ flatten into object

void FlattenOrigin(Press& p) {
    // Stores a vertex index, not a point, since GroupIntoObject takes vertices; a press on empty
    // space therefore adds one to the scene.
    p.tools.FlattenVerts[1] = PickOrAdd(p, p.pointer.MousePoint);
    Push(kSelectUpVertex);
}
void FlattenUp(Press& p) {
    p.tools.FlattenVerts[2] = PickOrAdd(p, p.pointer.MousePoint);
    Push(kSelectPop);
}
void FlattenThird(Press& p) {
    std::array<int16_t, 4>& v = p.tools.FlattenVerts;
    v[3] = PickOrAdd(p, p.pointer.MousePoint);
    const QString name = p.window.InputBox(QStringLiteral("name:"), QStringLiteral("Flat object"), QString());
    GroupIntoObject(p.scene, name, v[1], v[2], v[3]);
    BackToPicking();
}

// ------------------------------------------------------------ align

void AlignMove(Press& p) { Keep(p.tools.Align.Move1, p.pointer.PickPoint, kMoveVertexTo); }
// The first pair is applied as soon as its target is known, before the second is picked, so later
// points are read from the scene as it then stands.
void AlignMoveTo(Press& p) {
    p.tools.Align.Onto1 = p.pointer.PickPoint;
    Push(kAlignSecondVertex);
    AlignFirstPair(p.scene, p.tools.Align);
    Push(kAlignSecondVertex);
}
void AlignSecond(Press& p) { Keep(p.tools.Align.Move2, p.pointer.PickPoint, kAlignSecondWith); }
void AlignSecondWith(Press& p) {
    p.tools.Align.Onto2 = p.pointer.PickPoint;
    AlignSecondPair(p.scene, p.tools.Align);
    Push(kAlignThirdVertex);
}
void AlignThird(Press& p) { Keep(p.tools.Align.Move3, p.pointer.PickPoint, kAlignThirdWith); }
void AlignThirdWith(Press& p) {
    p.tools.Align.Onto3 = p.pointer.PickPoint;
    AlignThirdPair(p.scene, p.tools.Align);
}

// ------------------------------------------------------------ lights and buds

void LightPosition(Press& p) {
    // The light is in the scene from this press on, with (0, 0, -1) until LightTarget gives it a
    // point to aim at.
    p.scene.Addlight(p.pointer.PickPoint, Vec3{0, 0, -1}, kPointLight);
    Push(kLightTarget);
}
void LightTarget(Press& p) {
    // Takes no light index, so it depends on the light from LightPosition still being the last
    // one.
    p.scene.PointLastLight(p.pointer.PickPoint);
    PopMode(1);
}

void BudOrigin(Press& p) {
    // The bud is added at once and the next two presses complete it; BudAt and BudUp get only a
    // vertex, no bud index.
    p.scene.AddBud(PickOrAdd(p, p.pointer.PickPoint, kFreeVertex));
    Push(kBudDirection);
}
void BudDirection(Press& p) {
    p.scene.BudAt(PickOrAdd(p, p.pointer.PickPoint, kFreeVertex));
    Push(kBudUp);
}
void BudUpStep(Press& p) {
    p.scene.BudUp(PickOrAdd(p, p.pointer.PickPoint, kFreeVertex));
    PopMode(2);
}

// ------------------------------------------------------------ head and foot

// The table's foot or head vertex := the highlit vertex, then the next mode;
// without one, the message.
template <class Set>
void TableEnd(Press& p, Set&& set, const QString& missing, int32_t next) {
    const int16_t vi = HighlitVertex(p.scene);
    // Vertex 0 never reaches the setter, and the mode stays so that the press can be repeated.
    if (vi == 0) {
        p.window.SystemMessage(missing);
        return;
    }
    set(vi);
    Push(next);
}
void TableFoot(Press& p) {
    TableEnd(p, [&](int16_t vi) { p.scene.footvert(vi); }, QStringLiteral("You must select a VERTEX"), kTableHead);
}
void TableHead(Press& p) {
    TableEnd(p, [&](int16_t vi) { p.scene.headvert(vi); }, QStringLiteral("You must select a VERTEXT"), kEditorPick);
}

// ------------------------------------------------------------ texture projection

void ProjectOnto(Press& p) {
    if (HighlitSkin(p.scene) == 0) {
        p.window.Beep();
        return;
    }
    // Stage 1 has to lay the frame before ReProjectTexture, which takes the vertices through it.
    MakeTexturingMatrix(p.scene, 1, p.pointer.WheelOffset);
    Push(kGrabTexturePoint);
    ReProjectTexture(p.scene);
}
// Tool point n := the press's foot on the grid; then stage (0: none) and the
// texture projected again when asked.
void TexturePoint(Press& p, int n, int16_t stage, bool reproject) {
    // The point is stored before the matrix is made because the stage reads it: TurnPointTo stores
    // point 4, then stage 3 turns and scales by points 2, 3 and 4.
    Texturing().Points[static_cast<size_t>(n)] = p.pointer.PickPointOnGrid;
    if (stage != 0) MakeTexturingMatrix(p.scene, stage, p.pointer.WheelOffset);
    if (reproject) ReProjectTexture(p.scene);
}
void GrabPoint(Press& p) {
    TexturePoint(p, 1, 0, false);
    Push(kMoveGrabbedPoint);
}
void GrabbedPointTo(Press& p) {
    // Stage 2 changes the matrix only; the selected skins show the move together with the turn, at
    // TurnPointTo.
    TexturePoint(p, 2, 2, false);
    Push(kTextureTurnPoint);
}
void TurnPoint(Press& p) {
    TexturePoint(p, 3, 0, false);
    Push(kTurnTexture);
}
void TurnPointTo(Press& p) {
    TexturePoint(p, 4, 3, true);
    Push(kStretchTextureAspect);
}
void StretchPoint(Press& p) {
    TexturePoint(p, 5, 4, true);
    BackToPicking();
}

using Step = void (*)(Press&);

Step StepOf(int32_t mode) {
    switch (mode) {
        case kEditorPick: return Pick;
        case kEditorDrag: return DropDragged;
        case kStartStrip: return StartStrip;
        case kZigZagStrip: return ContinueSkin;
        case kStartFanStrip: return StartFan;
        // Strips and fans share one step because the kind was fixed when the skin was added.
        case kAddFanVertex: return ContinueSkin;
        case kPathFirstVertex: return StartPath;
        case kPathVertices: return ContinuePath;
        case kPocketCentre: return PocketCentre;
        case kPocketRadius: return PocketRadius;
        case kNewVertex: return NewVertex;
        case kRevolveProfile: return RevolveProfile;
        case kRevolveAxis: return RevolveAxis;
        case kExtrudeProfile: return ExtrudeProfile;
        case kExtrudeCentre: return ExtrudeCentre;
        case kExtrudeUp: return ExtrudeUp;
        case kExtrudePath: return ExtrudePath;
        case kMoveReference: return LineFrom;
        case kMoveReferenceTo: return LineTo;
        case kRepeatCentre: return ArcCentre;
        case kRepeatFrom: return ArcFrom;
        case kRepeatTo: return ArcTo;
        case kGridOrigin: return GridOrigin;
        case kGridYAxis: return GridYAxis;
        case kGridPlanePoint: return GridPlanePoint;
        case kAlignGridTriangle: return GridTriangle;
        case kSelectOriginVertex: return FlattenOrigin;
        case kSelectUpVertex: return FlattenUp;
        case kSelectPop: return FlattenThird;
        case kMoveVertex: return AlignMove;
        case kMoveVertexTo: return AlignMoveTo;
        case kAlignSecondVertex: return AlignSecond;
        case kAlignSecondWith: return AlignSecondWith;
        case kAlignThirdVertex: return AlignThird;
        case kAlignThirdWith: return AlignThirdWith;
        case kLightPosition: return LightPosition;
        case kLightTarget: return LightTarget;
        case kAxisFirstPoint: return AxisFirstPoint;
        case kAxisSecondPoint: return AxisSecondPoint;
        case kProjectTriangle: return ProjectOnto;
        case kGrabTexturePoint: return GrabPoint;
        case kMoveGrabbedPoint: return GrabbedPointTo;
        case kTextureTurnPoint: return TurnPoint;
        case kTurnTexture: return TurnPointTo;
        case kStretchTextureAspect: return StretchPoint;
        case kTableFoot: return TableFoot;
        case kTableHead: return TableHead;
        case kBudOrigin: return BudOrigin;
        case kBudDirection: return BudDirection;
        case kBudUp: return BudUpStep;
        case kPocketBottom: return PocketBottom;
        case kPocketAimPoint: return PocketAimPoint;
        default: return nullptr;
    }
}

}  // namespace

ToolRecords& EditorTools() { return g_tools; }

void EditorToolStep(EditorWindow& window, clsscene& scene, int32_t mode, int16_t Shift) {
    const Step step = StepOf(mode);
    // A mode without a step leaves before the trap is set up.
    if (!step) return;
    Press press{window, scene, Shift, ShotControl(), g_tools};
    TrapErrors(QStringLiteral("processleftmousedown"), [&] { step(press); }, true);
}
