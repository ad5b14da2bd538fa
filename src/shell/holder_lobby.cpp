#include "shell/holder_lobby.h"

#include "shell/holder.h"

void HolderLobbyCalls::EndActionReplay() { holder_.EndActionReplay(); }

void HolderLobbyCalls::SetPausedGame(bool paused) { holder_.SetPausedGame(paused); }

void HolderLobbyCalls::StartGameFetch() { holder_.StartGameFetch(); }

void HolderLobbyCalls::SetEnergySave(bool on) { holder_.SetEnergySave(on); }
