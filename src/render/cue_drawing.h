#pragma once
// The cue laid along the aimed line, the small marker where its tip will
// meet the cue ball, and two pieces the frame does not use: a stand-alone
// nomination halo and a colour brightener.
// None traps a failure.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
struct FrameParts;

// The cue model (subset 1 of CueMesh) from Tip towards Butt, faded by
// CueFade; nothing while the cue is hidden.
void DrawCue(FrameParts& parts);
// The chalk-spot marker's side in metres at a stroke power in percent.
float ChalkSpotSize(int16_t PowerPercent);
// The marker (subset 1 of rectmesh) on the cue ball where the cue line meets
// it, square to ChalkNormal, red when the aim is not cueable. Nothing for a
// vertical ChalkNormal or a power of 0. The world matrix is left set.
void DrawChalkSpot(FrameParts& parts);
// The halo quad of the nominated ball with whatever texture is bound; a
// change of the nominated ball asks for the score panel again.
void DrawNominationHalo(FrameParts& parts, const ClsCamera& cam);
// Each byte of the colour (red lowest) times 1.5, rounded halves to even,
// at most 255.
int32_t BrightenColour(int32_t colour);
