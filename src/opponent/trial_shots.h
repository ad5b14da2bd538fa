#pragma once
// Trial shots: the computer judges a strike by playing it on a copy of the
// live world, judged by a copy of the game's referee; the live table and
// referee are never touched, so nothing is put back afterwards.
#include <cstdint>
#include <functional>

#include "platform/gfx/d3dx_types.h"

struct PhysicsWorld;

// Sets the cue up behind the white along aim (a horizontal unit vector) at
// power (a fraction of full power, clamped to 0.003..1), lifts it clear,
// strikes and runs the shot to its end with tryago's limits; then reads off
// canSee, potValue and bestScore (CanHitBallOn with tolerance) and, after a
// snooker pot, packAfter. Returns the shot outcome; the trial's referee, with
// its per-shot record (ShotFouled, ShotPoints ...), is kept in the
// computer's TrialReferee, and the live cue takes the trial's lifted pose.
int32_t tryshot(const Vec3& aim, float power, int16_t maxCueCushions, int16_t maxObjectCushions,
                int16_t maxContacts, int16_t& canSee, int16_t& potValue, float tolerance,
                int16_t& packAfter, float& bestScore);

// One trial as asked for and as it ended.
struct TrialRecord {
    Vec3 aim;
    float power = 0;  // as asked, before clamping
    Vec2 spin;        // the live cue's chalk-spot offset
    int16_t maxCueCushions = 0;
    int16_t maxObjectCushions = 0;
    int16_t maxContacts = 0;
    float tolerance = 0;
    int32_t outcome = 0;
    bool fouled = false;
    int16_t shotPoints = 0;
    int16_t canSee = 0;
    int16_t potValue = 0;
    int16_t cueCushions = 0;
};
// Called at the end of every trial while installed (the searches' tests and
// benchmarks count and check their trials with it); nullptr removes it.
void WatchTrials(std::function<void(const TrialRecord&)> watcher);

// Runs the shot already struck to its end, stopping early when the white
// touched more than maxCueCushions cushions (2), the first object ball more
// than maxObjectCushions (3), the first-contact rule ran more than twice
// maxContacts times (4), a pot came too slowly (22), the game ended or the
// shot fouled; or after TrialCapSeconds of play (4, a foul). Then the
// cushion rules (9) and the nothing-hit foul (1). The referee world links
// judges the shot and keeps its record.
int32_t tryago(PhysicsWorld& world, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts);

// Snooker family: the white has an open line to some ball on, past its right
// or else its left edge, balls on never blocking.
bool ProbeBallPaths();
