#pragma once
// Rebuilding the cue from the aiming controls, and the chalk spot: where the
// cue line meets the struck ball. updatecue runs inside the strike on both
// machines of an on-line game, so it and its helpers compute with + - * /
// and sqrt only (and foundation's own functions): both get the same bits.
#include <cstdint>

#include "foundation/vector_math.h"

struct PhysicsWorld;
struct ShotControlState;

// Rebuilds Tip and Butt from RefPoint, Spin and the struck ball, lifts the
// cue clear of the table and the other balls (lifted so far that it would
// pass over the ball, it tilts about the chalk spot instead, its butt raised
// until it clears them and RefPoint moved onto the tilted line, so that the
// stroke still carries the tip to the ball), sets the
// chalk spot and its
// flags, refreshes the guides of the live world (restarting the simulated guides only with
// RefreshGuides) and, on line, sends the aim. Returns the lift applied. A
// fault is reported (shown) and the pose keeps what was computed before it.
Vec3 updatecue(PhysicsWorld& world, bool RefreshGuides);
// The same with the cue's derived values (draw, side point, the aim last
// sent) kept in control rather than in the game's shot control: a trial
// shot measures its cue on its own copy.
Vec3 updatecue(PhysicsWorld& world, bool RefreshGuides, ShotControlState& control);

// Both ends moved by side x spin.x + up x spin.y, where d = unit(end -
// start), side = unit(d x (0, 0, 1)), up = unit(d x side) (which points down
// the face of the ball: a positive y strikes below the centre). The simple
// physics turns a ball with a positive x off a cushion towards side, as the
// accurate physics turns a ball struck on that side.
Segment OffsetCueBySpin(const Segment& segment, const Vec2& spin);
// Spin := the chalk spot's offset from the struck ball's centre in the
// look-at frame from the ball towards Butt with up (0, 0, -1), its x turned
// round so that it runs along OffsetCueBySpin's side axis: a spin turned into
// a chalk spot (updatecue) and read back keeps its side. The frame leans
// towards the butt, not along the cue, so the read-back differs from the
// spin by up to about 2 % of it; it measures where the cue, lifted or not,
// really meets the ball.
void SetSpinFromChalkSpot(PhysicsWorld& world);
// Spin cut to 0.8 x BallRadius, its direction kept.
void ClampChalkSpot();
// (0, 0, h): the smallest multiple h of 0.0011 m that lifts the cue clear of
// every ball but the struck one.
Vec3 LiftCueClearOfBalls(PhysicsWorld& world);
Segment SwapSegmentEnds(const Segment& segment);
