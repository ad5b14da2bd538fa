/*
 * Switches the main window into and out of editing the table. Entering only sets up the window and
 * the picking mode; leaving runs a fixed chain in which each stage feeds on the one before: the
 * scene is converted, welded, copied into the collision arrays, zoned and finally turned into a
 * mesh. Ball in hand is entered only when all that is done.
 */
#include "editor/design_mode.h"
#include "foundation/interaction_modes.h"

#include "foundation/translation.h"
#include "platform/system/program_error.h"
#include "foundation/window_services.h"
#include "physics/load_design.h"
#include "physics/scene_for_play.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "physics/table_state.h"
#include "scene/cls_scene.h"
#include "rules/modes.h"

namespace {

// Vertices closer than this are welded when the table is made.
constexpr float kWeldDistance = 0.001f;

}  // namespace

void EnterDesignMode(DesignWindow& window) {
    window.ClearWheel();
    window.EnableLoadTable();
    window.LoadLightModels();
    window.SetEditingTable(true);
    window.ShowDesignMenu(true);
    Setmode(kEditorPick, 1);
}

void LeaveDesignMode(DesignWindow& window) {
    window.ShowDesignMenu(false);
    window.SetEditingTable(false);
    ConvertConstructionToTable();
    TableLoadReferee& referee = LoadReferee();
    referee.Setupballs(referee.GameType());
    // Read after the conversion and held as a shared_ptr, so the scene lives to the end of the
    // function.
    const std::shared_ptr<clsscene> scene = InPlay().Scene;
    if (!scene) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    scene->optimize(kWeldDistance, false);
    scene->UpdateSkins(true);
    TableState& table = Table();
    // Taken after the weld, so that vertices and strips describe the same merged geometry.
    table.CollisionVertices = GetVertexPositions(*scene);
    table.CollisionStrips = GetCollisionStrips(*scene);
    const QString title = xlate(QStringLiteral("Making table"));
    Window().MyMsgBox(xlate(QStringLiteral("Making table")), 0, title);
    BuildTableZones();
    // The title identifies the box to close, so it must be the same string that opened it.
    Window().ClearMessage(title);
    scene->UpdateSkins(true);
    LoadDrawing().BuildTableMesh(*scene);
    Setmode(kBallInHand, 1);
    window.MakeResources();
}
