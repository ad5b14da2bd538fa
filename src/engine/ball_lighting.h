#pragma once
// Which of a scene's lights shine on the balls and which on the rest of the
// table: scene light i is device light i - 1, as setupLighting sends them.
class ClsD3dEngine;
class clsscene;

// Switches on, for every light of the scene, the device light when it
// affects balls (ballsonly) or objects (not ballsonly), and off otherwise.
void BallLighting(ClsD3dEngine& engine, const clsscene& scene, bool ballsonly);
