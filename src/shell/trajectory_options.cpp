/*
 * Takes a fresh snapshot of the game level, menu ticks and mode by reading the referee state and
 * the rules window at each call.
 */
#include "shell/trajectory_options.h"

#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

TrajectoryOptions TrajectoryOptionsNow() {
    const RulesWindow& ui = RulesUi();
    TrajectoryOptions o;
    o.Level = Referee().CurrentGame.Level;
    o.CueBallPath = ui.MenuChecked(QStringLiteral("MnuCueBallPath"));
    o.BallTrails = ui.MenuChecked(QStringLiteral("MnuTrails"));
    o.ClubBothHumanLocal = ui.MenuChecked(QStringLiteral("MnuClub")) && BothHumanLocal(Referee());
    o.mode = ui.mode();
    return o;
}
