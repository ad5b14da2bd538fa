#include "editor/light_models.h"

#include "engine/vertex_records.h"
#include "foundation/foundation_state.h"
#include "platform/gfx/d3dx_mesh.h"
#include "render/scene_meshes.h"
#include "scene/cls_scene.h"

namespace {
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
        model.MaterialInUse.assign(kLastMaterialFlag + 1, false);
        scratch.Load(model.file);
        model.mesh = ConvertToMesh3(scratch, engine_, kMeshVertexFvf, false, {}, 0, false, model.MaterialInUse,
                                    false, QString(), false);
    }
}
