/*
 * Searches the computer's 9 Ball strike by trials, stage after stage: a break on its own, else
 * planting the 9, potting, planting or doubling, snookering and last an escape. A stage returns an
 * empty optional when no trial suits it, and the next one takes over; Break and Escape return a
 * pose in any case. An accepted strike is read from Cue() right after its trial, so the cue must
 * not be moved in between. When a computer is on turn, the skill error is applied before the pose
 * is returned.
 */
#include "opponent/nine_ball_shot_choice.h"

#include <optional>

#include "foundation/det_math.h"
#include "foundation/random.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "opponent/pot_list.h"
#include "opponent/shot_search.h"
#include "opponent/skill_levels.h"
#include "physics/physics_params.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/ball_on.h"
#include "rules/cue_ball_paths.h"
#include "rules/game_menus.h"
#include "rules/next_player.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

// The white is ball 1 and the 1 is ball 2, so the 9 is ball 10.
constexpr int16_t kNineBall9 = 10;
// No full-power break may come back clean: the break stops trying here and
// plays its last trial.
constexpr int kMaxBreakTrials = 100;
constexpr double kDegrees = 3.14159265358979323846 / 180;

bool SkillChecked(int level) { return RulesUi().MenuChecked(SkillMenuItems()[level - 1]); }

// The white's path to point passes no ball but excepted.
bool ClearTo(const Vec3& point, int16_t excepted) {
    return PathIsClear(Live(), point, excepted, false, 2, 0, -1);
}

// offset i of n, -1.86R to +1.86R.
float SideOffset(int i, int n, float R) {
    // Stays inside the 2R at which two balls just touch. With n = 31 the offsets are 0.124R apart
    // and i = 15 is the full hit; with n = 25 they are 0.155R apart and i = 12 is. n must be above
    // 1.
    return -1.86f * R + static_cast<float>(i) * (1.86f * R * 2 / static_cast<float>(n - 1));
}

using Pose = std::optional<CuePose>;

Pose Break(float R) {
    const Vec3 one = Table().Ball(2).Position;
    for (int n = 1;; ++n) {
        // Between -2R and +2R: an Rnd() of 0.5 aims at the middle of the ball, 0.75 one radius
        // beside it.
        const float offset = (Rnd() * 4 - 2) * R;
        ClearSpin();
        const TrialResult t =
            Trial(AimAt(SideOffsetPoint(Table().Ball(1).Position, one, offset)), 1.0f, 10, 10, 100);
        if (t.outcome == 0 || n == kMaxBreakTrials) return Cue();
    }
}

// The lowest ball knocks the 9 in; the cue keeps its spin.
Pose PlantTheNine(int16_t lowest) {
    Comment(QStringLiteral("Planting the 9"));
    ClsPotlist list;
    int16_t added = 0;
    // The lowest ball stands where Pot passes 1, the white: the candidates are pots of the 9
    // struck by that ball, and the white is aimed at the position each one needs.
    EvaluatePotLine(Live(), list, kNineBall9, 0.95f, lowest, 1, added);
    for (int i = 1; i <= list.count; ++i) {
        const Vec3 P = list.PositionAt(i);
        if (!ClearTo(P, lowest)) continue;
        for (float power : {0.3f, 0.5f, 0.7f}) {
            const TrialResult t = Trial(AimAt(P), power, 3, 1, 6);
            if (t.fouled) continue;
            if (t.shotPoints >= 10) return Cue();
            // A clean strike that leaves a ball in view ends the tries at this position; the
            // harder strikes are skipped and the next candidate follows.
            if (t.canSee > 0) break;
        }
    }
    return std::nullopt;
}

Pose Pot(int16_t lowest) {
    ClsPotlist list;
    int16_t added = 0;
    EvaluatePotLine(Live(), list, lowest, kCos70, 1, 1, added);
    const bool novice = SkillChecked(1);
    for (int i = 1; i <= list.count; ++i) {
        const Vec3 aim = AimAt(list.PositionAt(i));
        // Softest first, so the gentlest strike that qualifies is the one played.
        for (float power : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) {
            ClearSpin();
            const TrialResult t = Trial(aim, power, 3, 0, 25);
            if (t.fouled || t.shotPoints == 0) continue;
            // A pot normally counts only if the next ball can be seen afterwards. Potting the 9
            // needs no follow-up, and the Novice takes a pot whatever it leaves.
            if (t.canSee > 0 || lowest == kNineBall9 || novice) {
                Comment(QStringLiteral("Potting ") + Table().Ball(lowest).Name);
                return Cue();
            }
        }
    }
    return std::nullopt;
}

Pose PlantOrDouble(int16_t lowest, float R) {
    Comment(QStringLiteral("Planting/Doubling"));
    // The Novice gives each trial 6 contacts, the Amateur 12 and the higher levels 25.
    const int16_t contacts = SkillChecked(1) ? 6 : SkillChecked(2) ? 12 : 25;
    const Vec3 target = Table().Ball(lowest).Position;
    for (int i = 0; i < 31; ++i) {
        const Vec3 point = SideOffsetPoint(Table().Ball(1).Position, target, SideOffset(i, 31, R));
        if (!ClearTo(point, lowest)) continue;
        for (float power : {0.1f, 0.3f, 0.5f}) {
            ClearSpin();
            const TrialResult t = Trial(AimAt(point), power, 3, 1, contacts);
            if (!t.fouled && t.shotPoints > 0 && t.canSee > 0) return Cue();
        }
    }
    return std::nullopt;
}

Pose Snooker(int16_t lowest, float R) {
    Comment(QStringLiteral("Snookering"));
    const Vec3 target = Table().Ball(lowest).Position;
    for (int i = 0; i < 25; ++i) {
        const Vec3 point = SideOffsetPoint(Table().Ball(1).Position, target, SideOffset(i, 25, R));
        if (!ClearTo(point, lowest)) continue;
        for (float power : {0.2f, 0.4f, 0.6f, 0.8f}) {
            ClearSpin();
            const TrialResult t = Trial(AimAt(point), power, 3, 3, 6);
            // Outcome 1 drops the remaining, harder strikes at this offset.
            if (t.outcome == 1) break;
            // Only a perfect snooker will do: no ball to be played may be left in view.
            if (!t.fouled && t.canSee == 0) return Cue();
        }
    }
    return std::nullopt;
}

// Eleven sweeps round the white; the first clean trial, else the last.
CuePose Escape() {
    RefereeState& ref = Referee();
    Comment(QStringLiteral("Escaping"));
    if (ref.ComputerMayPushout) {
        Window().MyMsgBox(xlate(QStringLiteral("The computer is claiming a pushout")), 0,
                          xlate(QStringLiteral("Computer pushout")));
        // Set before the trials, as each is judged by a copy of the game's referee.
        ref.PushoutShot = true;
    }
    CuePose fallback;
    for (int a = 0; a <= 10; ++a) {
        // Sweep a starts at 2a degrees, because a is in u and is added again: first 0, 10 ... 360,
        // then 2, 12 ... 362. A sweep has 37 directions, so at most 407 trials run. At 0 degrees
        // the strike goes along +y.
        for (int u = a; u <= a + 360; u += 10) {
            const double t = (u + a) * kDegrees;
            ClearSpin();
            const TrialResult r =
                Trial(MakeVec3(static_cast<float>(det::sin(t)), static_cast<float>(det::cos(t)), 0),
                      0.5f, 2, 3, 3);
            // Overwritten by each trial, so the last strike is what remains when none was clean.
            fallback = Cue();
            if (!r.fouled) return fallback;
        }
    }
    return fallback;
}

}  // namespace

CuePose ChooseNineBallShot() {
    RefereeState& ref = Referee();
    const float R = Physics().BallRadius;
    ref.ShotFouled = false;

    int32_t shotKind = 0;
    Pose chosen;
    if (ref.Breakshot) {
        chosen = Break(R);
    } else {
        const int16_t lowest = LowestBall();
        if (lowest != 0 && CanSeeBall(Live(), lowest)) {
            // When the 9 is itself the lowest ball there is nothing to plant it with, and Pot
            // deals with it.
            if (lowest != kNineBall9) chosen = PlantTheNine(lowest);
            bool seen = true;
            if (!chosen) {
                Comment(QStringLiteral("Potting"));
                // Asked again because the plant trials have run on the live table since the first
                // test. If the ball is now hidden, the stages that need it in view are passed over
                // and Escape follows.
                seen = CanSeeBall(Live(), lowest);
                if (seen) chosen = Pot(lowest);
            }
            if (!chosen && seen) chosen = PlantOrDouble(lowest, R);
            if (!chosen && seen) chosen = Snooker(lowest, R);
            if (!chosen && seen && ref.ShootAgainAsked) {
                Window().MyMsgBox(xlate(QStringLiteral("The computer would like you to take the next shot")),
                                  0, xlate(QStringLiteral("Take Next Shot")));
                // Cleared, or two computers hand the table to and fro for ever.
                ref.ShootAgainAsked = false;
                NextPlayer(ref);
                // Computergo ends the turn on an empty pose without striking.
                return CuePose{};
            }
        }
        if (!chosen) {
            // Kind 2 marks an escape for the skill error; the other stages pass 0.
            shotKind = 2;
            chosen = Escape();
        }
    }

    // Holds a pose by now: Break ends after 100 trials at the latest with one, and Escape fills in
    // whenever the other stages found nothing.
    CuePose pose = *chosen;
    if (ref.Player(ref.CurrentPlayer).IsComputer) ApplySkillError(pose, shotKind);
    return Shown(pose);
}
