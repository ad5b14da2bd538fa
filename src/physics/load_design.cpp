#include "physics/load_design.h"

#include <QFileInfo>
#include <cmath>

#include "foundation/error_trap.h"
#include "foundation/hive.h"
#include "protocol/leading_number.h"
#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "foundation/strip_extension.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "physics/collision/zone_file.h"
#include "physics/physics_params.h"
#include "physics/scene_for_play.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "physics/table_state.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/scene_overrides.h"

namespace {

// The width of the printed table markings.
constexpr float kMarkWidth = 0.005f;
// The cue camera's camera type.
constexpr int16_t kCueCamera = 3;
// The ball texture size the pool ball faces are laid out for.
constexpr int16_t kPoolFaceTexture = 256;

// The first material, from element 0 up to the count, whose name in small
// letters is "leather"; 0 when there is none.
int32_t LeatherMaterial() {
    const MaterialLibrary& library = Materials();
    for (int32_t m = 0; m <= library.count && static_cast<size_t>(m) < library.entries.size();
         ++m) {
        if (library.entries[static_cast<size_t>(m)].name.toLower() == QLatin1String("leather"))
            return m;
    }
    return 0;
}

void MergeSceneMaterials(const clsscene& scene) {
    scene.MergeMaterials(Materials().entries, Materials().count);
}

int16_t LevelSetting() {
    const double level = std::nearbyint(
        LeadingNumber(Hive().GetValue(QStringLiteral("Level"), QStringLiteral("1"))));
    if (!(level >= INT16_MIN && level <= INT16_MAX)) RaiseError(QStringLiteral("Overflow"), 6);
    return static_cast<int16_t>(level);
}

// The steps of LoadDesign; step is the one running. fn may be changed.
bool LoadDesignSteps(const QString& path, QString& fn, bool SetGameType, int& step) {
    // The name is settled and the scene file found before anything changes,
    // so that a name that cannot be loaded leaves the table in play as it was.
    step = 2;
    if (fn.toLower() == QLatin1String("snooker.scn")) fn = QStringLiteral("snooker7.scn");
    step = 3;
    WriteLog(QStringLiteral("load design") + path + fn);
    ReportError(QStringLiteral("Loaded:") + path + fn, false);
    step = 4;
    if (!platform::IsBareName(fn)) return false;
    if (!QFileInfo(platform::PathInFolder(path, fn)).isFile()) {
        // The scene tells the player in its own words.
        clsscene().Load(path + fn);
        return false;
    }

    step = 1;
    ResetDefaultSettings(false);

    step = 5;
    Table().Pockets.assign(1, PocketRecord{});
    loadmaterials();
    LoadDrawing().ClearTableMarks();

    step = 6;
    // Held here too: events let run while the zones are built may load
    // another table.
    const std::shared_ptr<clsscene> loading = std::make_shared<clsscene>();
    InPlay().Scene = loading;
    clsscene& scene = *loading;
    const bool sceneRead = scene.Load(path + fn);

    step = 7;
    scene.ReadSetFile(platform::PathInFolder(path, StripExtension(fn) + QStringLiteral(".set")));

    step = 8;
    ApplyOverrides(scene, Settings());

    step = 9;
    PhysicsParams& physics = Physics();
    physics.Maxv = Settings()[kMaxVSetting].value;
    physics.Maxd = physics.Maxv / physics.CyclesPerSecond;

    step = 10;
    MergeSceneMaterials(scene);

    step = 11;
    if (SetGameType) {
        TableLoadReferee& referee = LoadReferee();
        referee.SetGameType(scene.DefaultGameType());
        LoadDrawing().MakeTableMarks(referee.GameType(), kMarkWidth);
        ConvertConstructionToTable();
        referee.Setupballs(referee.GameType());
        referee.SetMenusFromGameType(referee.GameType(), LevelSetting());
    }

    step = 12;
    TableState& table = Table();
    table.CollisionVertices = GetVertexPositions(scene);

    step = 13;
    // A scene file that could not be read gives an empty table for this
    // session only: its tree is never written, so that a stale empty tree is
    // not trusted once the file is replaced.
    std::unique_ptr<ClsZone> zone = sceneRead ? ReadStoredZones(path, fn, table) : nullptr;
    QString written;
    if (!zone) {
        scene.UpdateSkins(true);
        table.CollisionStrips = GetCollisionStrips(scene);
        const QString title = xlate(QStringLiteral("Building table data"));
        Window().MyMsgBox(
            xlate(QStringLiteral("This will take a few seconds, it only needs to be done once.")),
            0, title);
        BuildTableZones();
        Window().ClearMessage(title);
        if (sceneRead) written = WriteStoredZones(path, fn, *InPlay().Zone);
    }

    step = 14;
    // In play the tree is always the one read back from the file.
    if (!zone && sceneRead) zone = ReadZoneFile(written, table);
    if (zone) InPlay().Zone = std::move(zone);

    step = 15;
    InPlay().Venue = fn.trimmed();
    WriteLog(QStringLiteral("loaded Design"));
    LoadDrawing().DropTableMesh();
    return true;
}

}  // namespace

clsscene& CurrentScene() {
    if (!InPlay().Scene)
        RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    return *InPlay().Scene;
}

bool LoadDesign(const QString& path, const QString& filename, bool SetGameType) {
    QString fn = filename;
    int step = 0;
    bool loaded = false;
    QString failure;
    TrapErrors([&] { loaded = LoadDesignSteps(path, fn, SetGameType, step); },
               [&](const ProgramError& e) {
                   failure = e.Description();
                   return e.Description() + QStringLiteral(" at ") + QString::number(step) +
                          QStringLiteral(" in Loaddesign ") + path + fn;
               });
    // The player hears of a table that cannot be loaded (a program-folder
    // file missing or unreadable) as of a missing one: one standard box, OK only.
    if (!failure.isEmpty())
        Window().PlainMessage(platform::ToSlashes(path) + fn + xlate(QStringLiteral(" could not be loaded: ")) + failure,
                              QStringLiteral("Feltmark"));
    return loaded;
}

void ConvertConstructionToTable() {
    WriteLog(QStringLiteral("Convert Construction to table"));
    const clsscene& scene = CurrentScene();
    TableFrame& frame = InPlay().TableFrame;
    frame.HeadPoint = scene.head();
    frame.FootPoint = scene.foot();
    const Vec3 footToHead = Vec3Sub(frame.HeadPoint, frame.FootPoint);
    frame.TableLength = Vec3Length(footToHead);
    frame.TableAxis = Vec3Normalize(footToHead);
    frame.SideAxis = Vec3Normalize(Vec3Cross(frame.TableAxis, MakeVec3(0, 0, 1)));
    // The baulk line lies 0.74 / 3.66 of the table's length from the foot.
    const double toBaulk = static_cast<double>(frame.TableLength) * 0.74 / 3.66;
    Table().BaulkPoint =
        Vec3Add(frame.FootPoint, Vec3Scale(frame.TableAxis, static_cast<float>(toBaulk)));
    Table().Pockets = PocketRecords(scene);
    frame.GuideSegments = PathSegments(scene);
}

void BuildTableZones() {
    std::unique_ptr<ClsZone> built;
    try {
        ::BuildTableZones(SceneExtents(CurrentScene()), LeatherMaterial(), Table(), built);
    } catch (...) {
        InPlay().Zone = std::move(built);
        throw;
    }
    InPlay().Zone = std::move(built);
}

void PrepForScene(std::shared_ptr<clsscene> s, int16_t viewindex) {
    if (!s) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    loadmaterials();
    MergeSceneMaterials(*s);
    TableDrawing& drawing = LoadDrawing();
    drawing.BuildTableMesh(*s);
    drawing.ClearTableMarks();
    InPlay().Scene = s;
    ConvertConstructionToTable();
    const int32_t gameType = s->DefaultGameType();
    LoadReferee().Setupballs(gameType);
    drawing.MakeTableMarks(gameType, kMarkWidth);
    if (!LoadReferee().IsSnookerGame(gameType)) drawing.makeStripesAndSpots(kPoolFaceTexture);
    drawing.Imposterballs(viewindex, *s);
}

void PushTable() {
    LoadDrawing().KeepTableMesh();
    InPlay().KeptScene = InPlay().Scene;
}

void PopTable() {
    TableDrawing& drawing = LoadDrawing();
    TableLoadReferee& referee = LoadReferee();
    drawing.RestoreTableMesh();
    InPlay().Scene = InPlay().KeptScene;
    const clsscene& scene = CurrentScene();
    drawing.ApplyAllLights(scene);
    ConvertConstructionToTable();
    referee.Setupballs(referee.GameType());
    drawing.MakeTableMarks(referee.GameType(), kMarkWidth);
    loadmaterials();
    MergeSceneMaterials(scene);
    referee.Setupballs(referee.GameType());
    drawing.Imposterballs(drawing.FindView(kCueCamera), scene);
}
