/*
 * Carries out the design menu's commands. Tools are entered by pushing a mode through
 * EnterDesignTool; the other commands act at once on the shared scene or the shared grid. Scene
 * commands fetch their scene through SceneInPlay, which raises an error when there is none, and
 * finish by handing it to the scene routines. Commands that change the grid's spacing must also
 * refresh its lines and the camera step, since both are derived from it.
 */
#include "editor/design_commands.h"

#include <memory>

#include "editor/editor_window.h"
#include "editor/scene_edits.h"
#include "editor/selection_moves.h"
#include "editor/structural_edits.h"
#include "engine/camera_state.h"
#include "engine/cls_grid.h"
#include "protocol/leading_number.h"
#include "physics/table_in_play.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/system/program_error.h"
#include "rules/modes.h"
#include "scene/cls_scene.h"
#include "scene/selection_transforms.h"

namespace {

// Vertices closer than this are welded before a mirror copy, and by "!Optimize".
constexpr float kMirrorWeld = 0.001f;
constexpr float kOptimizeWeld = 0.005f;
// The limits are doubles for a reason: 0.1f widened to double lies slightly above 0.1, so a typed
// 0.1 parsed as a double would be refused at the lower end.
constexpr double kSmallestMajor = 0.1;
constexpr double kLargestMajor = 10;

// The reference does not keep the scene alive. It holds only as long as the scene in play is not
// replaced, as MnuNew_Click does.
clsscene& SceneInPlay() {
    clsscene* scene = InPlay().Scene.get();
    if (!scene) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *scene;
}

// A mirror copy of the selection through the plane with normal n through
// the origin, its skins wound the other way to face out again.
void MirrorCopy(const Vec3& n) {
    // Welding comes first so that the copy is made from the already merged vertices. The plane has
    // d = 0 and n is a unit axis: with n = (0, 1, 0) the point (1.2, 0.5, 0) is copied to (1.2,
    // -0.5, 0).
    clsscene& scene = SceneInPlay();
    scene.optimize(kMirrorWeld, false);
    Matrix m;
    D3DXMatrixReflect(m, Plane{n.x, n.y, n.z, 0});
    TransformSelected(scene, m, true, true, 1);
    scene.UpdateSkins(true);
}

// The camera keys move half a minor step.
void CameraStepFromGrid() { Cameras().CameraStep = Grid().Minor / 2; }

}  // namespace

// Built once, on the first call. A submenu's row stands before the rows that name it as parent, so
// the menu can be built in one pass; keep that order when adding items. A row with mode 0 is
// either a submenu or a command with a click handler of its own.
const std::vector<DesignMenuItem>& DesignMenuItems() {
    static const std::vector<DesignMenuItem> items{
        {"MnuNew", "!New Table", "", 0, 0},
        {"mnuTableParams", "!Table from parameters", "", 0, 0},
        {"MnuGrid", "!Grid", "", 0, 0},
        {"MnuGridReset", "!Reset", "MnuGrid", 0, 0},
        {"MnuMajor", "!Size", "MnuGrid", 0, 0},
        {"MnuGridAlign3", "!Align By 3 points", "MnuGrid", kGridOrigin, 2},
        {"MnuGridTriAlign", "!Align with triangle", "MnuGrid", kAlignGridTriangle, 0},
        {"MnuGridSnap", "!Snap (G)", "MnuGrid", 0, 0},
        {"MnuAddPockets", "!Add Pockets", "", kPocketCentre, 2},
        {"MnuAddStrips", "!Add Strips", "", kStartStrip, 2},
        {"MnuAddFans", "!Add Fans", "", kStartFanStrip, 2},
        {"MnuDuplicate", "!Repeat", "", 0, 0},
        {"MnuReflectx", "!Reflect Vertical", "MnuDuplicate", 0, 0},
        {"MnuReflecty", "!Reflect Horizontal", "MnuDuplicate", 0, 0},
        {"MnuLinearRepeat", "!Repeat In a line", "MnuDuplicate", kMoveReference, 2},
        {"MnuArcRepeat", "!Repeat  in an arc", "MnuDuplicate", kRepeatCentre, 2},
        {"MnuRaise", "!Thicken", "", 0, 0},
        {"MnuSetHead", "!Head/Foot", "", kTableFoot, 2},
        {"MnuAddPath", "!Add Path", "", kPathFirstVertex, 2},
        {"MnuRevolve", "!Revolve", "", kRevolveProfile, 2},
        {"MnuExtrude", "!Extrude", "", kExtrudeProfile, 2},
        {"MnuGroup", "!Group Into Object", "", 0, 0},
        {"MnuFlattenObject", "!Flatten Into Object", "", kSelectOriginVertex, 0},
        {"MnuExplode", "!Explode Object(s)", "", 0, 0},
        {"MnuAlign", "!Align", "", 0, 0},
        {"MnuSaveDesign", "!Save", "", 0, 0},
        {"MnuMerge", "!Insert fom file", "", 0, 0},
        {"MnuAddLights", "!Add Lights", "", kLightPosition, 0},
        {"MnuOptimize", "!Optimize", "", 0, 0},
        {"MnuAdverts", "!Add Vertices", "", kNewVertex, 2},
        {"MnuRotate", "!Rotate", "", kAxisFirstPoint, 0},
        {"MnuProjecttexture", "!Project Texture", "", kProjectTriangle, 0},
        {"MnuAddBud", "!Add Bud", "", kBudOrigin, 0},
        {"MnuRedefinePockets", "!Redefine Pockets", "", kPocketBottom, 0},
    };
    return items;
}

void EnterDesignTool(int32_t mode, int16_t slot) { Setmode(mode, slot, true); }

void MnuNew_Click(EditorWindow& window) {
    Setmode(kEditorPick, 0, true);
    TableInPlay& table = InPlay();
    // The zone tree describes the scene being replaced, so it goes too. Other holders of the old
    // scene's shared_ptr, such as an open LightForm, keep that scene until they are given another.
    table.Zone.reset();
    table.Scene = std::make_shared<clsscene>();
    const double width = LeadingNumber(window.InputBox(QStringLiteral("Width"), QString(), QStringLiteral("3.86")));
    // The new scene is already in play by now, so stopping here leaves it empty, without a size or
    // a texture; the old one does not come back.
    if (width == 0) return;
    const double height = LeadingNumber(window.InputBox(QStringLiteral("height"), QString(), QStringLiteral("2.07")));
    if (height == 0) return;
    table.Scene->setwidthHeight(static_cast<float>(width), static_cast<float>(height));
    const QString picture =
        window.InputBox(QStringLiteral("Background image"), QString(), QStringLiteral("pics\\pool_table.png"));
    table.Scene->AddTexture(QStringLiteral("table"), picture);
}

// Setup rebuilds the lines itself, so no CreateLines call is needed here. SnapOn is left as it
// was, while the camera step goes back to 0.05.
void MnuGridReset_Click() {
    Grid().Setup(1.0f, 0.1f, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    CameraStepFromGrid();
}

void MnuMajor_Click(EditorWindow& window) {
    ClsGrid& grid = Grid();
    const double major = LeadingNumber(window.InputBox(QStringLiteral("New value (in metres)"),
                                                       QStringLiteral("Grid big square size"),
                                                       QString::number(static_cast<double>(grid.Major))));
    if (major < kSmallestMajor || major > kLargestMajor) {
        window.SystemMessage(QStringLiteral("Value must be between .1 and 10 metres"));
    } else {
        grid.Major = static_cast<float>(major);
        // Keeping ten minor steps to a major one keeps the line count the same at every size:
        // Major 2 gives Minor 0.2, a camera step of 0.1 and still 101 positions each way.
        grid.Minor = grid.Major / 10;
        CameraStepFromGrid();
    }
    // Major and Minor are plain fields, and assigning them does not touch the stored lines;
    // without this call the grid would be drawn at its old spacing.
    grid.CreateLines();
}

void MnuGridSnap_Click(EditorWindow& window) {
    ClsGrid& grid = Grid();
    grid.SnapOn = !grid.SnapOn;
    // The tick is set from the field rather than toggled separately, so the menu and the grid
    // cannot drift apart.
    window.SetSnapChecked(grid.SnapOn);
}

void MnuReflectx_Click() { MirrorCopy({0, 1, 0}); }
void MnuReflecty_Click() { MirrorCopy({1, 0, 0}); }

void MnuRaise_Click(EditorWindow& window) {
    // Fetched before the question, so a missing scene raises its error before the user is asked
    // anything.
    clsscene& scene = SceneInPlay();
    const double h = LeadingNumber(window.InputBox(QStringLiteral("Thicken"), QStringLiteral("Thicken"),
                                                   QStringLiteral("0.05")));
    RaiseSelected(scene, static_cast<float>(h));
}

void MnuGroup_Click(EditorWindow& window) {
    clsscene& scene = SceneInPlay();
    // The answer is passed on as it is, so Cancel hands over an empty name.
    GroupIntoObject(scene, window.InputBox(QStringLiteral("Name:"), QString(), QString()), 0, 0, 0);
}

void MnuExplode_Click() { Explode(SceneInPlay()); }

void MnuOptimize_Click() {
    clsscene& scene = SceneInPlay();
    // Flattening first gives vertices at nearly equal heights the same height, so the weld after
    // it can merge more of them. The skins are rebuilt last because both steps change the vertices
    // they are made from.
    snapflat(scene);
    scene.optimize(kOptimizeWeld, true);
    scene.UpdateSkins(true);
}

// The tool needs a selection to work on, which is why the menu row carries mode 0 and the tool is
// entered here, after the check.
void MnuAlign_Click(EditorWindow& window) {
    if (NothingSelected(SceneInPlay())) {
        window.SystemMessage(QStringLiteral(
            "You don't have anything selected to align - shift click to select one or more objects first"));
        return;
    }
    EnterDesignTool(kMoveVertex, 2);
}
