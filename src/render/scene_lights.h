#pragma once
// A scene's own lights on the device: scene light i is device light i - 1.
// Each light shines on the balls, on the rest of the table, or both, by its
// two flags; the table is drawn with the objects' lights and the balls are
// pictured into their atlas with the balls' lights.
class ClsD3dEngine;
class clsscene;
struct SceneLight;

// Sends every light of the scene to the device (enabled when it affects
// objects); lighting ends up on.
void ApplyAllLights(ClsD3dEngine& engine, const clsscene& scene);

// Copies the look of light (colour, alpha, both flags, type, both cones and
// range) into every selected light of the scene, never its position,
// direction or name, then sends them all, even when none is selected.
void ApplyLight(ClsD3dEngine& engine, clsscene& scene, const SceneLight& light);

// Switches each device light on when it affects the balls (ballsonly) or the
// objects (not ballsonly), off otherwise.
void BallLighting(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly);
