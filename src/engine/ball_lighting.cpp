/*
 * Picks the ball or the object flag of each light; scene lights count from 1 and device lights
 * from 0, so light 1 switches device light 0.
 */
#include "engine/ball_lighting.h"

#include "engine/cls_d3d_engine.h"
#include "scene/cls_scene.h"

void BallLighting(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly) {
    platform::Direct3DDevice& device = engine.Device();
    const SceneRecord& data = scene.Data();
    for (int i = 1; i <= data.LightCount; ++i) {
        const SceneLight& light = data.Lights.at(static_cast<size_t>(i));
        device.LightEnable(i - 1, ballsonly ? light.AffectsBalls : light.AffectsObjects);
    }
}
