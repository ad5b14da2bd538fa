/*
 * Holds the installed lobby controls and hands out a fallback when none are set.
 */
#include "online/room/lobby_controls.h"

namespace {

LobbyControls* g_controls = nullptr;

}  // namespace

LobbyControls& LobbyCtl() {
    static LobbyControls quiet;
    return g_controls ? *g_controls : quiet;
}

void InstallLobbyControls(LobbyControls* controls) { g_controls = controls; }
