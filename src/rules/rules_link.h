#pragma once
// What the referee asks of the on-line link and the room: who this program
// is at the servers and the relay, and the messages it sends. The link sits
// above the rules, so it implements this; until one is installed a stand-in
// sends nothing and knows no id.
#include <QString>
#include <cstdint>

class RulesLink {
public:
    virtual ~RulesLink() = default;

    // This player's user id at the servers, 0 while none is known.
    virtual int32_t UserID() const = 0;
    // This program's index at the relay.
    virtual int32_t MyIndex() const = 0;
    // This program watches another game.
    virtual bool Spectating() const = 0;
    // The room connection is up.
    virtual bool ConnectedToRoom() const = 0;

    // One datagram to the result server.
    virtual void SendWinSocketData(const QString& l) = 0;
    // One request to the game server, as UTF-16LE bytes.
    virtual void SendGameServerData(const QString& l) = 0;
    // One datagram to the relay.
    virtual void SendUdpData(const QString& l) = 0;
    // Uploads the game-state file to the game server under id.
    virtual void SendGameState(int32_t id, const QString& file) = 0;
    // Queues one game command for the opponent.
    virtual void QGameData(const QString& l) = 0;
    // Marks the program connected (or not) for an on-line game; without an
    // opponent this restores the game type from the setting "GameType".
    virtual void SetConnectedForGame(bool connected) = 0;
    // Reports a finished game won by player winner (1 or 2) to the result
    // server; test sends the test report instead.
    virtual void reportwin(int16_t winner, bool test) = 0;
    // The on-line opponent has not answered for a long time.
    virtual bool NoResponseWarned() const = 0;
    // A strike of the opponent has come and waits among the received
    // commands: the table here is older than the one that shot will leave.
    virtual bool OpponentStrikeWaiting() const = 0;
};

// Knows no id and sends nothing: the link until one is installed.
class QuietLink : public RulesLink {
public:
    int32_t UserID() const override { return 0; }
    int32_t MyIndex() const override { return 0; }
    bool Spectating() const override { return false; }
    bool ConnectedToRoom() const override { return false; }
    void SendWinSocketData(const QString&) override {}
    void SendGameServerData(const QString&) override {}
    void SendUdpData(const QString&) override {}
    void SendGameState(int32_t, const QString&) override {}
    void QGameData(const QString&) override {}
    void SetConnectedForGame(bool) override {}
    void reportwin(int16_t, bool) override {}
    bool NoResponseWarned() const override { return false; }
    bool OpponentStrikeWaiting() const override { return false; }
};

RulesLink& GameLink();
// nullptr restores the stand-in. The caller keeps ownership.
void InstallGameLink(RulesLink* link);
// A link other than the stand-in is installed.
bool GameLinkInstalled();
