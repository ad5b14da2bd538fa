/*
 * Searches the computer's pool strike: the break has its own shot, otherwise potting, snookering,
 * blasting and escaping are tried in turn, and GiveUp ends the search with whatever it strikes.
 * The stages run their strikes through Trial and take Cue() as the strike just tried. Snooker can
 * also leave behind an imperfect safety, which is used when blasting fails too. ChoosePoolShot
 * puts the result back into Cue() before the skill error is applied.
 */
#include "opponent/pool_shot_choice.h"

#include <optional>

#include "foundation/det_math.h"
#include "foundation/random.h"
#include "foundation/vector_math.h"
#include "opponent/pot_list.h"
#include "opponent/shot_search.h"
#include "opponent/skill_levels.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/referee_state.h"

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

using Pose = std::optional<CuePose>;

bool On(int16_t ball) { return IsBallOn(Live(), ball) == 1; }

CuePose Break() {
    // The result is not looked at: this single full-power strike is the break, whatever the trial
    // shows.
    Trial(AimAt(Table().Ball(4).Position), 1.0f, 0, 0, 1);
    return Cue();
}

// One list grows ball by ball; after each ball that adds to it, the whole
// list is tried again.
Pose Pot() {
    TableState& table = Table();
    ClsPotlist list;
    // Starts at 2 because ball 1 is the white.
    for (int16_t b = 2; b <= table.NumBalls; ++b) {
        if (!On(b) || !table.Ball(b).OnTable) continue;
        int16_t added = 0;
        EvaluatePotLine(Live(), list, b, kCos70, 1, 1, added);
        // Without a new candidate the list is the one that has just failed, so trying it again
        // would gain nothing.
        if (added == 0) continue;
        for (int i = 1; i <= list.count; ++i) {
            const Vec3 aim = AimAt(list.PositionAt(i));
            for (float power : {0.2f, 0.4f, 0.6f}) {
                ClearSpin();
                const TrialResult t = Trial(aim, power, 4, 1, 25);
                if (!t.fouled && t.outcome == 0 && t.shotPoints != 0) {
                    Comment(QStringLiteral("Potting ") + table.Ball(b).Name);
                    return Cue();
                }
            }
        }
    }
    return std::nullopt;
}

// Hides every ball on (chosen and done), or keeps the trial that left the
// fewest in view in best.
bool Snooker(CuePose& best) {
    TableState& table = Table();
    const float R = Physics().BallRadius;
    // High enough for the first clean trial to be kept as the best so far.
    int16_t bestCount = 100;
    for (int16_t b = 2; b <= table.NumBalls; ++b) {
        if (!On(b)) continue;
        const Vec3 target = table.Ball(b).Position;
        for (float power : {0.2f, 0.3f, 0.4f}) {
            for (float k : {-1.86f, -1.116f, -0.372f, 0.372f, 1.116f}) {
                const Vec3 point = SideOffsetPoint(table.Ball(1).Position, target, k * R);
                if (!PathIsClear(Live(), point, b, false, 2, 0, -1)) continue;
                const TrialResult t = Trial(AimAt(point), power, 2, 2, 6);
                // Leaves the other offsets at this power and goes on with the next power.
                if (t.outcome == 1) break;
                // An equal count does not replace the earlier strike: of clean trials leaving 3, 3
                // and 1 in view, the first is kept and then the third.
                if (t.fouled || t.canSee >= bestCount) continue;
                best = Cue();
                bestCount = t.canSee;
                if (bestCount == 0) {
                    Comment(QStringLiteral("Snookering "));
                    return true;
                }
            }
        }
    }
    return false;
}

Pose Blast() {
    TableState& table = Table();
    for (int16_t b = 2; b <= table.NumBalls; ++b) {
        if (!On(b)) continue;
        const Vec3 centre = table.Ball(b).Position;
        if (!PathIsClear(Live(), centre, b, false, 2, 0, -1)) continue;
        const TrialResult t = Trial(AimAt(centre), 0.6f, 2, 1, 30);
        // Any clean pot will do here, with no regard to what it leaves in view.
        if (!t.fouled && t.shotPoints != 0) {
            Comment(QStringLiteral("blasting ") + table.Ball(b).Name);
            return Cue();
        }
    }
    return std::nullopt;
}

// Two sweeps of 100 directions from a random start, the second harder.
Pose PoolEscape() {
    for (int k = 1; k <= 2; ++k) {
        const double r = Rnd();
        for (int j = 0; j < 100; ++j) {
            // Directions are 3.6 degrees apart, so a sweep goes once round the white. The power is
            // 0.3 in the first sweep and 0.6 in the second, and at most 200 trials run.
            const double t = r + j * kTwoPi / 100;
            const TrialResult trial =
                Trial(MakeVec3(static_cast<float>(det::sin(t)), static_cast<float>(det::cos(t)), 0),
                      0.3f * static_cast<float>(k), static_cast<int16_t>(k), 1, 3);
            if (!trial.fouled) {
                Comment(QStringLiteral("Escaping"));
                return Cue();
            }
        }
    }
    return std::nullopt;
}

CuePose GiveUp() {
    Comment(QStringLiteral("Given up "));
    const float x = Rnd();
    const float y = Rnd();
    // The result is ignored, so even a foul is returned; this gives Search a strike in every case.
    Trial(MakeVec3(x, y, 0), 0.1f, 1, 0, 0);
    return Cue();
}

CuePose Search() {
    if (Referee().Breakshot) return Break();
    if (Pose p = Pot()) return *p;
    // Snooker writes to it only after a clean trial, so a RefPoint still at zero further down
    // means that no safety was found.
    CuePose safety;
    if (Snooker(safety)) return safety;
    if (Pose p = Blast()) return *p;
    // A safety that leaves a ball on in view still beats an escape.
    if (!Vec3Equal(safety.RefPoint, MakeVec3(0, 0, 0))) return safety;
    if (Pose p = PoolEscape()) return *p;
    return GiveUp();
}

}  // namespace

CuePose ChoosePoolShot() {
    CuePose pose = Search();
    // A safety can be older than the last trial, as Blast may have moved the cue since. The cue is
    // set to the chosen pose before the skill error and Shown run.
    Cue() = pose;
    ApplySkillError(pose, 0);
    return Shown(pose);
}
