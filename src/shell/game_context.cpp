/*
 * Makes one context's four state objects the installed ones for its lifetime.
 */
#include "shell/game_context.h"

GameContext::GameContext() {
    InstallFoundationState(&foundation);
    InstallHive(&hive);
    InstallSettings(&settings);
    InstallPhysics(&physics);
}

GameContext::~GameContext() {
    // An object is uninstalled only while still current, so another context's installation
    // survives.
    if (&Shared() == &foundation) InstallFoundationState(nullptr);
    if (&Hive() == &hive) InstallHive(nullptr);
    if (&Settings() == &settings) InstallSettings(nullptr);
    if (&Physics() == &physics) InstallPhysics(nullptr);
}
