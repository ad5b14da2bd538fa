/*
 * Finds the fouls that show only when the balls have come to rest. EndOfShotFouls runs the cushion
 * rules for Pool and 9 Ball, then fouls a shot without contact in those games and in snooker. The
 * verdict is only ever raised: ShotFouled is set here and never cleared, so an earlier foul
 * stands. The counts rest on the CushionTouched marks the balls carry from the shot.
 */
#include "rules/cushion_rules.h"

#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "physics/table_state.h"
#include "physics/physics_world.h"
#include "rules/players.h"
#include "rules/referee_state.h"

namespace {

// Starting at 2 leaves out the white, starting at 1 includes it.
int CushionBalls(PhysicsWorld& w, int first) {
    const TableState& table = w.table;
    int count = 0;
    for (int i = first; i <= table.NumBalls; ++i) {
        if (table.Balls[static_cast<size_t>(i)].CushionTouched) ++count;
    }
    return count;
}

// A trial's copy of the world calls its fouls to nobody.
void OkBox(const PhysicsWorld& w, const QString& prompt, const QString& title, long maxtimes) {
    // Only the box is dropped for a trial; the caller has already set ShotFouled, so the computer
    // still sees the foul.
    if (!w.ReachesGame()) return;
    MsgBoxOptions options;
    options.maxtimes = maxtimes;
    Window().MyMsgBox(xlate(prompt), 0, xlate(title), options);
}

}  // namespace

void CheckCushionRules(PhysicsWorld& w, RefereeState& ref) {
    const int32_t gameType = ref.CurrentGame.GameType;
    if (gameType == kNineBall) {
        if (ref.PushoutShot || ref.PottedCount != 0) return;
        const bool person = !ref.Player(ref.CurrentPlayer).IsComputer;
        if (ref.Breakshot) {
            // Three object balls at a cushion foul the break, four do not; the white's own contact
            // does not help.
            if (CushionBalls(w, 2) >= 4) return;
            ref.ShotFouled = true;
            if (person)
                OkBox(w, QStringLiteral("At least four balls must hit a cushion for a legal break"),
                      QStringLiteral("Illegal break"), 0);
        } else {
            if (CushionBalls(w, 1) > 0) return;
            ref.ShotFouled = true;
            if (person)
                OkBox(w, QStringLiteral("In 9 ball, at least one ball must hit a cushion per shot"),
                      QStringLiteral("Illegal shot"), 3);
        }
    } else if (gameType == kPool) {
        // Pool has no cushion rule after the break, and a pot on the break satisfies it.
        if (ref.PottedCount != 0 || !ref.Breakshot) return;
        if (CushionBalls(w, 2) >= 2) return;
        ref.ShotFouled = true;
        OkBox(w, QStringLiteral("At least two balls must hit a cushion for a legal break"),
              QStringLiteral("Illegal Pool Break"), 3);
    }
}

void EndOfShotFouls(PhysicsWorld& w, RefereeState& ref) {
    const int32_t game = ref.CurrentGame.GameType;
    if (game == kPool || game == kNineBall) CheckCushionRules(w, ref);
    else if (!IsSnookerGame(game)) return;
    if (ref.FirstBallHit == 0) ref.ShotFouled = true;
}
