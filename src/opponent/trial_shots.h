#pragma once
// Trial shots: the computer judges a strike by playing it on a copy of the
// live world, judged by a copy of the game's referee; the live table and
// referee are never touched, so nothing is put back afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/log.h"
#include "foundation/settings_table.h"
#include "physics/cue_pose.h"
#include "physics/physics_world.h"
#include "physics/shot_record.h"
#include "platform/gfx/d3dx_types.h"
#include "rules/referee_state.h"
#include "rules/shot_control_state.h"

struct PhysicsWorld;

// One trial as a search asks for it: the strike (aim, power, and the spin
// the cue starts from: the chalk-spot offset before the lift), the limits
// tryago runs it with, the tolerance of its read-out and, for a pot, the
// ball it means to pot (-1: the referee's own TrialTargetBall).
struct TrialAsk {
    Vec3 aim;
    float power = 0;
    Vec2 spin;
    int16_t maxCueCushions = 0;
    int16_t maxObjectCushions = 0;
    int16_t maxContacts = 0;
    float tolerance = 0;
    int16_t targetBall = -1;
    bool operator==(const TrialAsk& o) const;
};

// What a trial is played from: the live world, referee, chalk-spot record
// and shot control as they stand, and the tick cap. Taken on the game's
// thread; trials only read it, so any number may play from one at once.
//
// It also keeps what the tick asks of the game around it, as it stood: the
// main window's mode, pause and trails mark, whether the computer is on
// its turn, and the tuning settings. A trial's tick is answered from these,
// never from the live window, computer or settings, which the game's thread
// may change (it lets events run between trials) while trials play beside it.
struct TrialStart {
    PhysicsWorld world;
    RefereeState referee;
    ShotRecord shot;
    ShotControlState control;
    int32_t capTicks = 0;
    int32_t mode = 0;
    bool paused = false;
    bool trails = false;
    bool inComputerGo = false;
    SettingsTable settings;
};
TrialStart TakeTrialStart();

// How one trial ended, everything the game's thread hands on afterwards.
// A trial stopped by a fault keeps what it reached before it (the flags).
struct TrialEnd {
    int32_t outcome = 0;
    // The cue as lifted for the strike, its spin read back off the chalk
    // spot; handed to the live cue when handedBack.
    CuePose cue;
    bool handedBack = false;
    // The cue's measure as the trial left it: the chalk-spot record and
    // the shot control's cue values (the draw, the side point, the aim last
    // sent), handed to the game's when measured. The chosen strike's
    // difficulty is read off them.
    bool measured = false;
    ShotRecord shot;
    ShotControlState control;
    // The referee that judged the trial; kept when judging began.
    RefereeState referee;
    bool judging = false;
    // The read-out after the shot (tryshot's canSee, potValue, bestScore,
    // packAfter): potValue is always set, the others when their flag is.
    int16_t potValue = 0;
    bool readOut = false;  // CanHitBallOn began: bestScore (and potValue) are its
    float bestScore = 0;
    bool seen = false;  // CanHitBallOn finished: canSee is its count
    int16_t canSee = 0;
    bool packed = false;
    int16_t packAfter = 0;
    // The trial ran to its end: the cue ball's end, the pack and the cushions are set.
    bool finished = false;
    Vec3 cueBallEnd;
    bool snookerFamily = false;
    int16_t potDevelopment = 0;
    int16_t cueCushions = 0;
    int16_t objectCushions = 0;
    // The shot was played (tryago ran): ticks counts its ticks.
    bool played = false;
    int32_t ticks = 0;
    // The reports the trial made, and where among them the tick cap cut it
    // short (npos: it was not).
    ReportHold reports;
    size_t cutShortAt = static_cast<size_t>(-1);
};

// Plays ask from start on copies: touches nothing else, so it may run on
// any thread.
TrialEnd PlayTrial(const TrialStart& start, const TrialAsk& ask);

// Sets the cue up behind the white along aim (a horizontal unit vector) at
// power (a fraction of full power, clamped to 0.003..1), lifts it clear,
// strikes and runs the shot to its end with tryago's limits; then reads off
// canSee, potValue and bestScore (CanHitBallOn with tolerance) and, after a
// snooker pot, packAfter. Returns the shot outcome; the trial's referee, with
// its per-shot record (ShotFouled, ShotPoints ...), is kept in the
// computer's TrialReferee, and the live cue takes the trial's lifted pose.
int32_t tryshot(const Vec3& aim, float power, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts,
                int16_t& canSee, int16_t& potValue, float tolerance, int16_t& packAfter, float& bestScore);
// tryshot as asked, the spin the ask's rather than the live cue's.
int32_t tryshot(const TrialAsk& ask, int16_t& canSee, int16_t& potValue, int16_t& packAfter, float& bestScore);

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
// shot fouled; or after capTicks ticks of play (4, a foul; cutShort is
// set). Then the cushion rules (9) and the nothing-hit foul (1). The
// referee world links judges the shot and keeps its record; ticks counts
// the ticks played.
int32_t tryago(PhysicsWorld& world, int16_t maxCueCushions, int16_t maxObjectCushions, int16_t maxContacts,
               int32_t capTicks, int32_t& ticks, bool& cutShort);

// Snooker family: the white has an open line to some ball on, past its right
// or else its left edge, balls on never blocking.
bool ProbeBallPaths();

// Trials played ahead, side by side. A search that knows the trials it may
// ask for next (a sweep's directions, a pot list's powers) hands them here
// in the order it would ask for them; they start at once on a pool of
// threads, from the live game as it stands. While the object lives, tryshot
// takes a trial asked for from here when it was played ahead (waiting for
// it if need be) and plays it in place when it was not, so the search sees
// every trial end exactly as when it plays them one by one; the commentary,
// the reports, the watcher and the live cue follow in the order asked.
//
// Between the hand-over and the asking, the live game may change only what
// an ask carries (the cue's spin, the referee's target ball) and what no
// trial reads (the chosen pose, the commentary). Trials not begun when the
// object ends are dropped; those under way finish first.
class TrialsAhead {
public:
    explicit TrialsAhead(std::vector<TrialAsk> asks);
    ~TrialsAhead();
    TrialsAhead(const TrialsAhead&) = delete;
    TrialsAhead& operator=(const TrialsAhead&) = delete;

    // The end of ask if it was handed over and not taken yet (the first
    // such from the last one taken on); nothing else. Trials handed over
    // before it and not taken are dropped.
    bool Take(const TrialAsk& ask, TrialEnd& end);

private:
    struct Shared;
    Shared* shared_;
    TrialsAhead* outer_;
};

// The threads trials are played ahead on: 0 (the start) one per core, 1
// plays every trial in place, as it is asked for.
void SetTrialThreads(int threads);
int TrialThreads();
