#include "engine/ball_lighting.h"

#include "engine/cls_d3d_engine.h"
#include "platform/system/program_error.h"
#include "scene/cls_scene.h"

void BallLighting(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly) {
    if (!engine.d3ddevice) RaiseError(QStringLiteral("Object variable or With block variable not set"), 91);
    const SceneRecord& data = scene.Data();
    for (int i = 1; i <= data.LightCount; ++i) {
        const SceneLight& light = data.Lights.at(static_cast<size_t>(i));
        engine.d3ddevice->LightEnable(i - 1, ballsonly ? light.AffectsBalls : light.AffectsObjects);
    }
}
