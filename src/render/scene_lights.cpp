/*
 * Hands the scene's lights to the device, either with all their settings or as a mere switching on
 * and off between balls and objects. Editing the selected lights ends with a full send, so the
 * device follows the scene.
 */
#include "render/scene_lights.h"

#include "engine/cls_d3d_engine.h"
#include "scene/cls_scene.h"
#include "scene/scene_arrays.h"

void ApplyAllLights(ClsD3dEngine& engine, const clsscene& scene) {
    engine.setupLighting(scene.Data().Lights, scene.Data().LightCount);
}

void ApplyLight(ClsD3dEngine& engine, clsscene& scene, const SceneLight& light) {
    SceneRecord& data = scene.Data();
    for (int16_t i = 1; i <= data.LightCount; ++i) {
        SceneLight& l = At(data.Lights, i);
        if (!l.Selected) continue;
        l.a = light.a;
        l.r = light.r;
        l.g = light.g;
        l.b = light.b;
        l.AffectsBalls = light.AffectsBalls;
        l.AffectsObjects = light.AffectsObjects;
        l.LightType = light.LightType;
        l.ConeA = light.ConeA;
        l.ConeB = light.ConeB;
        l.Range = light.Range;
    }
    ApplyAllLights(engine, scene);
}

void BallLighting(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly) {
    platform::Direct3DDevice& device = engine.Device();
    const SceneRecord& data = scene.Data();
    for (int16_t i = 1; i <= data.LightCount; ++i) {
        const SceneLight& light = At(data.Lights, i);
        // Only the on/off state changes here, so ApplyAllLights must have sent the settings
        // before.
        device.LightEnable(i - 1, ballsonly ? light.AffectsBalls : light.AffectsObjects);
    }
}
