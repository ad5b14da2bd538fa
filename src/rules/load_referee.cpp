/*
 * Passes the calls made while a table loads on to the live referee and the free rules functions,
 * keeping no state of its own.
 */
#include "rules/load_referee.h"

#include "rules/game_menus.h"
#include "rules/players.h"
#include "rules/racks.h"
#include "rules/referee_state.h"

int32_t RulesLoadReferee::GameType() const { return Referee().CurrentGame.GameType; }

void RulesLoadReferee::SetGameType(int32_t gameType) { Referee().CurrentGame.GameType = gameType; }

// The leading :: picks the free function; without it the method would call itself without end.
bool RulesLoadReferee::IsSnookerGame(int32_t gameType) const { return ::IsSnookerGame(gameType); }

void RulesLoadReferee::Setupballs(int32_t gameType) { ::Setupballs(gameType); }

void RulesLoadReferee::SetMenusFromGameType(int32_t NewType, int16_t NewLevel) {
    ::SetMenusFromGameType(Referee(), NewType, NewLevel);
}
