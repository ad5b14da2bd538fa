/*
 * Stores library materials in a scene and writes the scene's set file, named after the venue.
 */
#include "editor/material_saving.h"

#include "foundation/foundation_state.h"
#include "foundation/settings_table.h"
#include "foundation/strip_extension.h"
#include "platform/system/file_paths.h"
#include "scene/cls_scene.h"
#include "scene/material_library.h"
#include "scene/scene_arrays.h"
#include "scene/scene_overrides.h"

void SavematerialInScene(clsscene& scene, int16_t mi) {
    const Material& m = At(Materials().entries, mi);
    scene.SaveMaterial(m.name, m);
}

void SaveSet(clsscene& scene, const QString& venue) {
    // This comes before the write because the set file takes its overrides from the scene, not
    // from the settings.
    SetOverrides(scene, Settings());
    const QString folder = platform::FindFile(Shared().ProgramFolder + QStringLiteral("tables"));
    scene.WriteSetFile(platform::PathInFolder(folder, StripExtension(venue) + QStringLiteral(".set")));
}
