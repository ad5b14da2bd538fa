/*
 * Saves the tuning settings with the table in play: they enter the current scene's overrides
 * first, because the set file is written from the scene.
 */
#include "editor/save_set.h"

#include "editor/table_files.h"
#include "foundation/settings_table.h"
#include "foundation/strip_extension.h"
#include "physics/table_in_play.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/scene_overrides.h"

void SaveSet() {
    clsscene& scene = CurrentScene();
    SetOverrides(scene, Settings());
    scene.WriteSetFile(platform::FindFile(TablesFolder() + StripExtension(InPlay().Venue) + QStringLiteral(".set")));
}
