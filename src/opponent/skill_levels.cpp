/*
 * Turns the skill menu into settings and into random error on the computer's strikes. A click
 * stores the level, physics and guides and ticks one item. ApplySkillError later reads that tick,
 * rates the shot with ShotDifficulty, looks up a spread and uses it to turn and stretch the
 * draw-back point about the white. The difficulty comes from the live cue, guide and shot state,
 * not from the cue passed in, so these must already describe the shot being spoilt.
 */
#include "opponent/skill_levels.h"
#include "foundation/interaction_modes.h"

#include <algorithm>
#include <cmath>

#include "foundation/det_math.h"
#include "foundation/hive.h"
#include "foundation/translation.h"
#include "foundation/vector_math.h"
#include "foundation/random.h"
#include "foundation/window_services.h"
#include "physics/cue_pose.h"
#include "rules/shot_control_state.h"
#include "physics/shot_record.h"
#include "opponent/ai_opponent.h"
#include "opponent/computer_state.h"
#include "physics/guide_state.h"
#include "physics/physics_params.h"
#include "physics/table_in_play.h"
#include "physics/table_state.h"
#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The items' rows: level, accurate physics, predicted guides.
void SkillClicked(int16_t level, bool accurate, bool trueGuides) {
    const QStringList items = SkillMenuItems();
    for (int i = 0; i < items.size(); ++i) RulesUi().SetMenuChecked(items[i], i == level - 1);
    Hive().SetValue(QStringLiteral("Level"), QString::number(level));
    Referee().CurrentGame.Level = level;
    Physics().AccuratePhysics = accurate;
    Referee().TrueGuides = trueGuides;
    SetAIOppoid();
    SetLocalPlayernames();
}

// E is the full width of the aim error in degrees; the power factor runs from 1 - lo to 1 + hi.
struct Spread {
    double E = 0;
    double lo = 0;
    double hi = 0;
};

// The aim spread and the power bounds of the first ticked skill item.
Spread SkillSpread(double d, bool& chosen) {
    RefereeState& ref = Referee();
    const int ticked = TickedSkillLevel();
    chosen = ticked != 0;
    Spread s;
    double k = 0;
    switch (ticked) {
    // The Novice's aim widens with the break: a break of 20 gives 0.25 + 0.1 = 0.35 degrees.
    case 1: s = {0.25 + ref.CurrentBreak * 0.1 / 20, 0.1, 0.15}; k = 0.2; break;
    case 2: s = {0.2, 0.025, 0.05}; k = 0.15; break;
    case 3: s = {d * 0.125, 0.05, 0.075}; break;
    case 4: s = {d * 0.1, 0.0125, 0.05}; break;
    case 5: s = {d * 0.15, 0, 0}; break;
    default: break;
    }
    // Only Novice and Amateur set k. Player 2's lead, limited to 30 points, widens the aim and a
    // deficit narrows it: a Novice 15 ahead gains 0.1 degrees. At 30 behind with no break both
    // levels still keep 0.05, so E stays positive.
    if (k != 0 && IsSnookerGame(ref.CurrentGame.GameType)) {
        const int lead = ref.Player(2).Score + ref.CurrentBreak - ref.Player(1).Score;
        s.E += std::clamp(lead, -30, 30) / 30.0 * k;
    }
    return s;
}

}  // namespace

int16_t TickedSkillLevel() {
    const QStringList items = SkillMenuItems();
    for (int i = 0; i < items.size(); ++i)
        if (RulesUi().MenuChecked(items[i])) return static_cast<int16_t>(i + 1);
    return 0;
}

void MnuNovice_Click() { SkillClicked(1, false, false); }
void MnuAmateur_Click() { SkillClicked(2, false, false); }
void MnuClub_Click() { SkillClicked(3, true, true); }
void MnuPro_Click() { SkillClicked(4, true, true); }
void MnuMaster_Click() { SkillClicked(5, true, false); }

float ShotDifficulty() {
    const RefereeState& ref = Referee();
    TableState& table = Table();
    const PhysicsParams& physics = Physics();
    const CuePose& cue = Cue();
    const float R = physics.BallRadius;
    const TableFrame& frame = InPlay().TableFrame;
    const double L = Vec3Length(Vec3Sub(frame.HeadPoint, frame.FootPoint));
    const Vec3 struck = table.Ball(physics.SelectedCueBall).Position;
    const Vec3 met = table.Ball(GuideSet().GuideHitBall).Position;

    double d = ref.CurrentBreak / 400.0;
    // Distance counts relative to the table's length: a ball half a table away adds 0.15.
    d += 0.3 * Vec3Length(Vec3Sub(met, struck)) / L;
    d += std::fabs(cue.Spin.x) / R;
    // A chalk spot at 1.05 R costs nothing; half a radius above or below it adds 0.125.
    d += 0.25 * std::fabs(Shot().ChalkSpot.z - 1.05 * R) / R;
    if (ShotControl().CueSideClear) d += 0.4;
    d += std::fabs(cue.Butt.z - 0.15) * L / 3;
    if (d > 2) d = 2;
    return static_cast<float>(d);
}

void ApplySkillError(CuePose& cue, int32_t kind) {
    ComputerState& computer = Computer();
    const float d = ShotDifficulty();
    MsgBoxOptions notice;
    Window().MyMsgBox(xlate(QStringLiteral("difficulty:") + QString::number(d, 'g', 7)), 627,
                      QString(), notice);

    bool chosen = false;
    Spread s = SkillSpread(d, chosen);
    // With nothing ticked the spread is all zero, so the angle is 0, the factor is 1 and the
    // strike goes through unspoilt.
    if (!chosen) Window().PlainMessage(QStringLiteral("No difficulty chosen"), QString());

    // Only the first escape after another kind of shot is this wild; a repeated escape gets the
    // normal spread. LastShotKind must therefore be updated after this test.
    if (kind == 2 && computer.LastShotKind != 2) {
        s.E *= 5;
        s.lo *= 2;
    }
    computer.LastShotKind = kind;
    if (RulesUi().mode() == kPickCueBall) {
        s.lo /= 2;
        s.hi /= 2;
    }

    // Half the width falls on each side: E of 0.2 turns the cue by at most 0.1 degrees either way.
    double a = (Rnd() - 0.5) * s.E / 360 * 2 * kPi;
    // The angle is cleared after its random number is drawn, so a break uses up as many draws as
    // any other shot.
    if (Referee().Breakshot) a = 0;
    // A Novice's 0.1 and 0.15 give factors from 0.9 to 1.15.
    const double f = 1 - s.lo + (s.lo + s.hi) * Rnd();

    const Vec3 W = Table().Ball(1).Position;
    const Vec3 off = Vec3Sub(cue.RefPoint, W);
    const double c = det::cos(a);
    const double sn = det::sin(a);
    // The turn leaves z alone; the scaling below then stretches all three components, so the cue's
    // elevation is kept.
    Vec3 turned = off;
    turned.x = static_cast<float>(off.x * c - off.y * sn);
    turned.y = static_cast<float>(off.x * sn + off.y * c);
    cue.RefPoint = Vec3Add(W, Vec3Scale(turned, static_cast<float>(f)));
}
