#pragma once
// The three models that mark lights in the editor, indexed by light type
// (1 point, 2 spot, 3 directional), each a scene file of the program's
// lights folder made into a mesh.
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "render/light_models.h"

class ClsD3dEngine;

namespace platform {
class D3DXMesh;
}

struct LightModelRecord {
    QString file;
    std::shared_ptr<platform::D3DXMesh> mesh;
    std::vector<bool> MaterialInUse;  // 1 to 5000: the materials the model uses
};

class EditorLightModels : public LightModels {
public:
    explicit EditorLightModels(ClsD3dEngine& engine) : engine_(engine) {}

    // Loads each model's file into one scratch scene and builds its mesh. A
    // file that cannot be read is reported by the scene, which keeps the
    // model before it: that model's mesh is made again (none for the first).
    void LoadLightModels() override;
    // Type 1 to 3 with a mesh that holds material m; any other is no model.
    bool UsesMaterial(int16_t LightType, int16_t m) const override;
    void DrawSubset(int16_t LightType, int16_t m) override;

    std::array<LightModelRecord, 4> LightModel;  // 1 to 3

private:
    ClsD3dEngine& engine_;
};
