#pragma once
// The main window's side of the lobby's pages (LobbyCalls): opening a game
// from the gallery through its replay, pause, game-fetch timer and energy
// saving. Posting, watching and challenging come with their own parts; until
// then the base's answers hold.
#include "online/room/lobby_calls.h"

class Holder;

class HolderLobbyCalls : public LobbyCalls {
public:
    explicit HolderLobbyCalls(Holder& holder) : holder_(holder) {}

    void EndActionReplay() override;
    void SetPausedGame(bool paused) override;
    void StartGameFetch() override;
    void SetEnergySave(bool on) override;

private:
    Holder& holder_;
};
