#pragma once
// Predicted guides. A straight guide is a line from the struck ball along
// the aim, cut at the first cushion, with a short object-ball path for the
// ball it meets. A true guide simulates the shot with the simulation tick on
// a copy of the live world, recording every moving ball's path into the live
// guides; the guide's balls are kept between runs (GuideState::RunBalls).
// It stops at the struck ball's first ball, cushion or edge, or when
// everything stops. The live table, cue and tick state are never touched.
#include <cstdint>

#include "foundation/vector_math.h"
#include "physics/cue_pose.h"

struct PhysicsWorld;

// What the guides read of the main window and shot control. The window
// installs its own; until it does, a stand-in reports the "Object Ball Path"
// menu item unchecked and the cue line not clear.
class GuideWindow {
public:
    virtual ~GuideWindow() = default;
    // The "Object Ball Path" menu item's check mark.
    virtual bool ObjectBallPathChecked() const = 0;
    // Shot control's cue-line flag.
    virtual bool CueLineClear() const = 0;
    // The main window's CheckEdges flag, cleared while a guide runs.
    virtual void SetCheckEdges(bool check) = 0;
};

GuideWindow& GuideHost();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallGuideWindow(GuideWindow* window);

// Prepares a true guide from the cue: runs the stroke (at most 50 ticks)
// on a copy of world until the struck ball moves and keeps its
// balls for the runs that grow the guide. When the ball moved within
// the first 9 ticks the guide is grown frame by frame (GrowingGuide).
void StartTrueGuides(PhysicsWorld& world, const CuePose& cue);
// Runs up to cycs + 1 more ticks of a guide on world itself,
// recording points; result > 0 the ball met, -1 a cushion or edge, or
// everything stopped; hitpoint the struck ball's centre at the meeting.
void Extendtrueguides(PhysicsWorld& world, int16_t cycs, Vec3& hitpoint, int16_t& result);
// While GrowingGuide: extends world's guide by cycs ticks on a copy of world
// holding the guide's balls, and keeps its balls again. The frame loop
// passes 10, the computer opponent 1000.
void GrowTrueGuides(PhysicsWorld& world, int16_t cycs);
// The straight guide of the struck ball and, when it meets a ball, that
// ball's object-ball path.
void MakeStraightguides(PhysicsWorld& world);
// The object-ball path of GuideHitBall from the struck ball's centre at
// impact (hitpoint), shortened by the skill level.
void MakeSecTraj(PhysicsWorld& world, const Vec3& hitpoint);
// The first ball met by ball moving along seg (not bounded by its length)
// and ball's centre at that moment; who 0 when none.
void GuideMeetPoint(PhysicsWorld& world, const Segment& seg, int16_t ball, Vec3& meet, int16_t& who);
