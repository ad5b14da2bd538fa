#pragma once
// The models that mark the scene's lights in the table editor, one per light
// type (1 point, 2 spot, 3 directional). The table rendering rebuilds them
// with every set of drawing resources and the editor drawing draws them
// subset by subset; the editor owns them and installs its own set. Until it
// does, nothing is loaded and no model uses any material.
#include <cstdint>

class LightModels {
public:
    virtual ~LightModels() = default;
    // Builds the mesh of every light model again.
    virtual void LoadLightModels() {}
    // The model of light type LightType has a subset of material m.
    virtual bool UsesMaterial(int16_t /*LightType*/, int16_t /*m*/) const { return false; }
    // Draws subset m of the model of light type LightType with the states,
    // material and world transform in force.
    virtual void DrawSubset(int16_t /*LightType*/, int16_t /*m*/) {}
};

LightModels& LightModelSet();
// nullptr restores the one that loads nothing. The caller keeps ownership.
void InstallLightModels(LightModels* models);
