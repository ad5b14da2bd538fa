/*
 * Passes the turn round the players and sets the mode that suits the next one.
 */
#include "rules/next_player.h"

#include "foundation/interaction_modes.h"

#include "rules/frames.h"
#include "rules/referee_state.h"
#include "rules/rules_window.h"

void NextPlayer(RefereeState& ref) {
    // Must come before CurrentPlayer changes, while the player whose break ended is still current.
    CheckHighestBreak(ref);
    ref.CurrentPlayer = static_cast<int16_t>(ref.CurrentPlayer + 1);
    if (ref.CurrentPlayer > ref.NumPlayers) ref.CurrentPlayer = 1;

    int32_t mode = kPickCueBall;
    if (ref.Player(ref.CurrentPlayer).IsComputer) {
        mode = kOpponentPlaying;
    } else if (ref.CurrentGame.OpponentIndex >= 1 && ref.CurrentPlayer != ref.IAmPlayer) {
        mode = kOpponentPlaying;
    }
    // Slot 1 makes this mode the stack's new base.
    RulesUi().Setmode(mode, 1, true);
    RulesUi().SetRefreshPanel();
}
