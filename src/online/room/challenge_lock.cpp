/*
 * Guards the way from choosing a player to sending the challenge. CheckChallengeTarget takes the
 * lock and CompleteChallenge looks the same SelectedPlayerID up again, because the player may
 * leave or change status between the two. The lock is the lobby's CanChallenge flag together with
 * the status list. Both steps dereference Room().lobby, so the lobby must be loaded first.
 */
#include "online/room/challenge_lock.h"

#include "protocol/program_version.h"
#include "foundation/translation.h"
#include "foundation/window_services.h"
#include "online/room/lobby_calls.h"
#include "online/room/lobby_controls.h"
#include "online/room/player_list.h"
#include "online/room/room_commands.h"
#include "online/room/room_presence.h"
#include "online/room/room_state.h"
#include "online/room/room_window.h"
#include "rules/referee_state.h"

namespace {

// Passed to MyMsgBox where the refusal boxes pass 0.
constexpr long kPendingBox = 100;

// Unlike UnlockChallenges, this does not repaint the lobby.
void Lock() {
    if (Room().lobby) Room().lobby->CanChallenge = false;
    EnableStatusList(false);
}

}  // namespace

void UnlockChallenges() {
    if (Room().lobby) Room().lobby->CanChallenge = true;
    EnableStatusList(true);
    RoomWin().PaintLobby();
}

// True with index 0 means the player was not found and no lock was taken, so the caller must test
// index as well as the result.
bool CheckChallengeTarget(int16_t& index) {
    const LobbyState& lobby = *Room().lobby;
    index = FindPlayerById(lobby, lobby.SelectedPlayerID);
    if (index == 0) return true;
    // Taken before the checks, so each refusal below has to release it.
    Lock();
    const RoomPlayer& player = lobby.RoomPlayers.at(static_cast<size_t>(index));
    if (player.Status != 0) {
        Window().MyMsgBox(xlate(QStringLiteral("You can only challenge a player who is 'free'")), 0,
                          xlate(QStringLiteral("BUSY")));
        UnlockChallenges();
        return false;
    }
    // Trimmed on both sides, so "1.0 " and "1.0" count as the same version and raise no warning.
    const QString theirs = player.Version.trimmed();
    const QString mine = MyVersion().trimmed();
    if (theirs != mine) {
        const QString text = QStringLiteral("This player has a different version (") + theirs + QStringLiteral(") to yours (") +
                             mine +
                             QStringLiteral(") - it is STRONGLY recommended you only play people on the same version.") +
                             QStringLiteral("\r\n\r\nAre you sure you want to continue ?");
        if (!LobbyWin().SystemYesNo(text, QStringLiteral("INCOMPATIBILTY WARNING"))) {
            UnlockChallenges();
            return false;
        }
    }
    // The lock stays held here; CompleteChallenge or CancelChallenge carries on from it.
    return true;
}

void CompleteChallenge() {
    const LobbyState& lobby = *Room().lobby;
    const int16_t index = FindPlayerById(lobby, lobby.SelectedPlayerID);
    if (lobby.SelectedPlayerID == 0 || index == 0) {
        Window().MyMsgBox(xlate(QStringLiteral("The player you were about to challenge left")), 0,
                          xlate(QStringLiteral("Sorry")));
        return;
    }
    if (lobby.RoomPlayers.at(static_cast<size_t>(index)).Status != 0) {
        Window().MyMsgBox(xlate(QStringLiteral("You can only challenge a player who is 'free']](They may have changed "
                                               "their status whilst you considered your challenge type)")),
                          0, xlate(QStringLiteral("BUSY")));
        UnlockChallenges();
        return;
    }
    Window().MyMsgBox(xlate(QStringLiteral("Awaiting a response]](This could take up to 20 seconds)")), kPendingBox,
                      xlate(QStringLiteral("Issuing challenge")));
    // On success the lock is kept while the answer is awaited.
    if (!RoomChallengeWords().NewChallenge()) UnlockChallenges();
}

void CancelChallenge() {
    if (Referee().CurrentGame.OpponentIndex != 0) return;
    SendStatus();
    UnlockChallenges();
}
