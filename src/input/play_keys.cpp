#include "input/play_keys.h"

#include "online/link/game_server_client.h"
#include "online/link/link_state.h"
#include "online/link/result_socket.h"
#include "opponent/computer_turn.h"
#include "physics/ball_checks.h"
#include "physics/simulation_tick.h"
#include "physics/physics_world.h"
#include "rules/frames.h"

namespace {

// Stands in while no window is installed: does nothing, answers nothing.
class PlayKeysStandIn final : public PlayKeys {
public:
    void MnuHalo_Click() override {}
    void MnuRetake_Click() override {}
    void ShowReplayWindow() override {}
    void ToggleRecord() override {}
    void NextReplay() override {}
    void EndActionReplay() override {}
    void SetHeadOffset(float /*metres*/) override {}
    void ReleasePointer() override {}
    void ReacquireInput() override {}
    void SetCurrentLayout(int16_t /*layout*/) override {}
    void ViewTo640x400() override {}
};

PlayKeysStandIn g_noPlayKeys;
PlayKeys* g_playKeys = &g_noPlayKeys;

}  // namespace

// The gallery-id request itself comes with the game server's client.
void PlayKeys::StartGalleryUpload() { ::StartGalleryUpload(false); }

// The leading :: selects the free function; without it the method would call itself endlessly.
void PlayKeys::SetupDraw() { ::SetupDraw(); }

void PlayKeys::SendTestNotFound() {
    // Set before the send, because the datagram's text carries no address.
    Link().Winsocket.SetRemoteHost(Link().ServerIP);
    SendWinSocketData(QStringLiteral("TESTNOTFOUND]"));
}

void PlayKeys::Computergo() { ::Computergo(); }

void PlayKeys::cycle() { ::cycle(Live()); }

void PlayKeys::CheckOverlap() { ::CheckOverlap(Live()); }

PlayKeys& PlayHost() { return *g_playKeys; }

void InstallPlayKeys(PlayKeys* keys) { g_playKeys = keys ? keys : &g_noPlayKeys; }
