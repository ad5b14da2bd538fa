#pragma once
// What the message boxes' buttons, their action codes and quitting ask of
// the parts of the program that sit beside the shell: the result and game
// servers, the room and its waiting room, the score panel, the action
// replay and the game link's queues. The main window installs its own; the
// base does nothing, so a box answered before those parts exist is harmless.
#include <QString>
#include <cstdint>

class ActionCalls {
public:
    virtual ~ActionCalls() = default;

    // ------------------------------------------------------ the referee
    // Passes the turn to the other player.
    virtual void NextPlayer() {}

    // ------------------------------------------- result and game servers
    // Reports the game won by winner to the result server.
    virtual void reportwin(int16_t /*winner*/, bool /*flag*/) {}
    // Starts fetching the stored ranked game (getgametimer on, ggtry := 0).
    virtual void StartGameFetch() {}
    // Starts asking for a game id (Tmr_GGID on, GgidTries := 0).
    virtual void StartGameIdRequest() {}

    // -------------------------------------------------------- the link
    // The outgoing game-command buffer (GameDataBuffer) is empty.
    virtual bool GameDataBufferEmpty() const { return true; }
    // Spectating := False.
    virtual void StopSpectating() {}
    // Empties the datagram queues.
    virtual void ResetODGQue() {}

    // --------------------------------------------------------- the room
    // Closes the room connection (RoomSocket).
    virtual void CloseRoomSocket() {}
    // Enables the room sender timer (SendData) again.
    virtual void EnableSendData() {}
    // Opens the account page.
    virtual void I_am_Click() {}
    // Opens the waiting room.
    virtual void MnuWaitingRoom_Click() {}
    // The pending challenge: dropped (Cancel) or withdrawn (Withdraw).
    virtual void CancelChallenge() {}
    virtual void WithDrawChallenge() {}
    // The waiting room's status list enabled again and the status sent.
    virtual void EnableStatusAndSend() {}
    // The waiting room's CanChallenge := True, and the room repainted.
    virtual void AllowChallenges() {}
    // Offers the on-line opponent a new game; the pairing starts it.
    virtual void IssueNewGameChallenge() {}

    // ------------------------------------------- score panel and replay
    virtual void showsnookerscoresandbreak() {}
    virtual void EndActionReplay() {}

    // ----------------------------------------------------- the desktop
    // Opens an http or https address in the desktop's browser (the base
    // does open it).
    virtual void OpenWebAddress(const QString& url);
};

ActionCalls& Actions();
// nullptr restores the base. The caller keeps ownership.
void InstallActionCalls(ActionCalls* calls);
