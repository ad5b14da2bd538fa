#include "shell/game_context.h"

GameContext::GameContext() { InstallFoundationState(&foundation); }

GameContext::~GameContext() {
    if (&Shared() == &foundation) InstallFoundationState(nullptr);
}
