#pragma once
// The on-line layer as the referee and the shell reach it (RulesLink): who
// this program is at the servers and the relay, what it sends, and whether
// it is in a room. It stands above both the game link and the room
// connection. The game context installs one; its state is the LinkState
// (Link()) and the RoomState (Room()).
#include "rules/rules_link.h"

class OnlineLink : public RulesLink {
public:
    int32_t UserID() const override;
    int32_t MyIndex() const override;
    bool Spectating() const override;
    // The room connection's flag (Room().ConnectedToRoom).
    bool ConnectedToRoom() const override;

    void SendWinSocketData(const QString& l) override;
    void SendUdpData(const QString& l) override;
    // Appends l (whole messages, each closed by its "]") to GameDataBuffer
    // while an opponent is connected and this program is not spectating;
    // otherwise drops it without notice. Nothing is checked or added.
    void QGameData(const QString& l) override;

    // The opponent has not answered for a long time (ResendDatagrams).
    bool NoResponseWarned() const override;
    // A "SHOOT^" among the received commands not yet run.
    bool OpponentStrikeWaiting() const override;
    // The room presence's SetConnectedForGame (room_presence.h).
    void SetConnectedForGame(bool connected) override;

    // The game server (game_server_client.h) and the result server
    // (result_reports.h).
    void SendGameServerData(const QString& l) override;
    void SendGameState(int32_t id, const QString& file) override;
    void reportwin(int16_t winner, bool test) override;
};
