#include "online/room/lobby_calls.h"
#include "online/room/challenge_lock.h"
#include "online/room/lobby_controls.h"

namespace {

LobbyControls* g_controls = nullptr;
LobbyCalls* g_calls = nullptr;

}  // namespace

LobbyControls& LobbyWin() {
    static LobbyControls base;
    return g_controls ? *g_controls : base;
}

void InstallLobbyControls(LobbyControls* controls) { g_controls = controls; }

LobbyCalls& LobbyCall() {
    static LobbyCalls base;
    return g_calls ? *g_calls : base;
}

void InstallLobbyCalls(LobbyCalls* calls) { g_calls = calls; }

void LobbyCalls::CheckChallengeTarget(int16_t& index, bool& ok) { ok = ::CheckChallengeTarget(index); }

void LobbyCalls::CompleteChallenge() { ::CompleteChallenge(); }
