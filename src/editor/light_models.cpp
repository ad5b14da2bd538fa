/*
 * Loads the editor's light marker models and draws them one material at a time. LoadLightModels
 * fills the records that UsesMaterial tests, and DrawSubset goes through that same test, so
 * nothing is drawn for a type whose mesh has not been built.
 */
#include "editor/light_models.h"

#include "engine/engine_meshes.h"
#include "engine/vertex_records.h"
#include "foundation/foundation_state.h"
#include "platform/gfx/d3dx_mesh.h"
#include "render/scene_meshes.h"
#include "scene/cls_scene.h"

namespace {
// The highest material number that has a flag; the flag vector is one longer, so that material m
// is simply flag m.
constexpr size_t kLastMaterialFlag = 5000;
}

void EditorLightModels::LoadLightModels() {
    clsscene scratch;
    const QString folder = Shared().ProgramFolder;
    LightModel[3].file = folder + QStringLiteral("lights\\DirectionalLight.scn");
    LightModel[2].file = folder + QStringLiteral("lights\\SpotLight.scn");
    LightModel[1].file = folder + QStringLiteral("lights\\PointLight.scn");
    for (size_t i = 1; i < LightModel.size(); ++i) {
        LightModelRecord& model = LightModel[i];
        // Assigning clears the flags as well as sizing them, so a second load starts without those
        // of the first.
        model.MaterialInUse.assign(kLastMaterialFlag + 1, false);
        scratch.Load(model.file);
        model.mesh = ConvertToMesh3(scratch, engine_, kMeshVertexFvf, false, {}, 0, false, model.MaterialInUse,
                                    false, QString(), false);
    }
}

bool EditorLightModels::UsesMaterial(int16_t LightType, int16_t m) const {
    if (LightType < 1 || static_cast<size_t>(LightType) >= LightModel.size()) return false;
    const LightModelRecord& model = LightModel[static_cast<size_t>(LightType)];
    return model.mesh && m >= 0 && static_cast<size_t>(m) < model.MaterialInUse.size() &&
           model.MaterialInUse[static_cast<size_t>(m)];
}

void EditorLightModels::DrawSubset(int16_t LightType, int16_t m) {
    if (UsesMaterial(LightType, m)) DrawMeshSubset(engine_, LightModel[static_cast<size_t>(LightType)].mesh, m);
}
