/*
 * Writes the current scene to a table file and merges other scene files into it. Saving first
 * gathers the game type, cameras and settings into the scene, then writes it, and only then
 * deletes the files derived from the previous table, so a save that throws leaves those in place.
 */
#include "editor/table_files.h"

#include <QFile>

#include "editor/scene_edits.h"
#include "editor/view_cameras.h"
#include "foundation/foundation_state.h"
#include "foundation/hive.h"
#include "foundation/settings_table.h"
#include "physics/table_in_play.h"
#include "physics/table_load_links.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/scene_overrides.h"

namespace {

// Deletes the file when it is there; a missing one is no fault.
void RemoveIfPresent(const QString& file) {
    const QString onDisk = platform::FindFile(file);
    if (QFile::exists(onDisk)) QFile::remove(onDisk);
}

}  // namespace

QString TablesFolder() { return Shared().ProgramFolder + QStringLiteral("tables/"); }

QString BaseNameWithDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot + 1);
}

void SaveConstruction(const QString& path, const QString& fullfilename, int16_t thumbviewindex) {
    clsscene& scene = CurrentScene();
    scene.DefaultGameType(LoadReferee().GameType());
    const std::vector<CameraRecord> cameras = EngineViewCameras();
    // The vector counts from 0 and the scene's views from 1.
    for (size_t i = 0; i < cameras.size(); ++i) scene.SetView(static_cast<int16_t>(i + 1), cameras[i]);
    SetOverrides(scene, Settings());
    scene.save(platform::FindFile(path + fullfilename), thumbviewindex, cameras, true);

    // B keeps its dot, so bare extensions can follow: "club.scn" gives "club.bmp" and "club.data".
    const QString B = BaseNameWithDot(fullfilename);
    RemoveIfPresent(path + B + QStringLiteral("bmp"));
    RemoveIfPresent(path + B + QStringLiteral("data"));
    RemoveIfPresent(Shared().temppath + B + QStringLiteral("scn"));
}

void SaveTableSetting(const QString& t) { Hive().SetValue(QStringLiteral("StartTable"), t); }

bool MergeObject(const QString& path, const QString& filename) {
    // Loaded into a scene of its own, so that a failed load returns before the current scene's
    // selection is cleared.
    clsscene inserted;
    if (!inserted.Load(path + filename)) return false;
    clsscene& scene = CurrentScene();
    SelectAll(scene, false);
    scene.MergeScene(inserted);
    scene.UpdateSkins(true);
    return true;
}
