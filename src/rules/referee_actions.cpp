#include "rules/referee_actions.h"
#include "foundation/interaction_modes.h"

#include "physics/physics_world.h"
#include "rules/ball_in_hand.h"
#include "rules/fouls.h"
#include "rules/next_player.h"
#include "rules/players.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "rules/rules_window.h"

bool RefereeButtonAction(int16_t code) {
    RefereeState& ref = Referee();
    switch (code) {
    case 3:
        return true;
    case 5:
        // The pusher shoots again. On line this runs on the other player's
        // machine, where mode 1 would let the wrong player strike: there the
        // answer only travels to the pusher.
        if (BothHumanLocal(ref)) RulesUi().Setmode(kPickCueBall, 1, true);
        GameLink().QGameData(QStringLiteral("SHOOTAGAIN]"));
        return true;
    case 6:
        NextPlayer(ref);
        return true;
    case 7:
        ref.PushoutShot = true;
        GameLink().QGameData(QStringLiteral("PUSHOUT]"));
        return true;

    case 10:
        // The offender plays next.
        ref.FreeBallFlag = false;
        NextPlayer(ref);
        SetupBallInHand(Live(), ref);
        if (!ref.Player(ref.CurrentPlayer).IsComputer) GameLink().QGameData(QStringLiteral("PLAYNEXT]"));
        return true;
    case 15:
        // The balls go back to where the missed shot was struck from.
        ReplaceBallsAfterMiss(Live(), ref);
        ref.CueBallInHand = false;
        GameLink().QGameData(QStringLiteral("REPLAYMISS]"));
        return true;
    case 16:
        // The non-offender plays on from where the balls lie.
        ref.MissFlag = false;
        SetupBallInHand(Live(), ref);
        return true;

    default:
        return false;
    }
}
