#pragma once
// The models that mark the scene's lights in the table editor, one per light
// type. The table rendering rebuilds them with every set of drawing
// resources; the editor owns and draws them, and installs its own loader.
// Until it does, nothing is loaded.
class LightModels {
public:
    virtual ~LightModels() = default;
    // Builds the mesh of every light model again.
    virtual void LoadLightModels() {}
};

LightModels& LightModelSet();
// nullptr restores the one that loads nothing. The caller keeps ownership.
void InstallLightModels(LightModels* models);
