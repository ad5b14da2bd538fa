// The main window's answers to the message boxes' action codes: the turn,
// the result report, the room sender, the score panel and the replay.
#include <QTimer>

#include "online/link/game_server_client.h"
#include "rules/next_player.h"
#include "rules/referee_state.h"
#include "rules/rules_link.h"
#include "shell/holder.h"

void Holder::NextPlayer() { ::NextPlayer(Referee()); }

void Holder::reportwin(int16_t winner, bool flag) { GameLink().reportwin(winner, flag); }

void Holder::StartGameFetch() { ::StartGameFetch(); }

void Holder::StartGameIdRequest() { ::StartGameIdRequest(); }

void Holder::EnableSendData() {
    // Enabling a running timer leaves its count as it is.
    if (!SendData->isActive()) SendData->start();
}

void Holder::showsnookerscoresandbreak() { scorePanel_.showsnookerscoresandbreak(); }

void Holder::EndActionReplay() { ::EndActionReplay(*this); }
