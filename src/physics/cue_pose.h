#pragma once
// The cue's whole state: its model, where it stands, how it moves and fades.
// The game context owns one and installs it; code reaches it through Cue().
// Its 154-byte file record (reserved fields included) is part of the saved
// game state.
#include <array>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class RecordReader;
class RecordWriter;

struct CuePose {
    // Radius of the cue's profile at the tip, metres.
    float TipRadius = 0;
    // The further profile radii from tip to butt (radii 2 to 4).
    std::array<float, 3> ProfileRadii{};
    // Radius of the profile at the butt.
    float ButtRadius = 0;
    std::array<uint8_t, 24> Reserved1{};
    float CueLength = 0;
    // Chalk-spot offset across the cue: x sideways, y up, metres.
    Vec2 Spin;
    // The reference point on the cue axis behind the ball, BallRadius +
    // draw-back from the ball's centre.
    Vec3 RefPoint;
    Vec3 Tip;
    Vec3 Butt;
    // The cue is drawn and aimed.
    bool CueVisible = false;
    // The cue is not moving.
    bool CueStopped = false;
    // Metres per tick, set at the strike.
    Vec3 CueVelocity;
    // The cue has met the ball and is fading out.
    bool CueFading = false;
    std::array<uint8_t, 2> Reserved2{};
    // Opacity of the cue and the guides.
    float CueFade = 0;
    // Unit direction from the ball towards the butt at yaw 0, pitch 0.
    Vec3 BaseDir;
    // Radians about the vertical axis.
    float Yaw = 0;
    // Elevation, radians; negative raises the butt.
    float Pitch = 0;
    // Draw-back fraction 0..1 (the power).
    float Draw = 0;
    std::array<uint8_t, 12> Reserved3{};
    // The cue has met the ball; the physics tick consumes it.
    bool CueContact = false;
};

// The record's size in a file.
constexpr int kCuePoseBytes = 154;

void WriteCuePose(RecordWriter& w, const CuePose& c);
// Throws ProgramError 62 on short data.
CuePose ReadCuePose(RecordReader& r);

// The cue's model: tip, profile and butt radii and its length.
void SetCueDimensions(CuePose& pose);

// The live world's cue (physics/physics_world.h).
CuePose& Cue();
