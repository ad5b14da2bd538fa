#pragma once
// The room service's moderation and bean bank: who holds which right, the
// bans and the blocks, and the players' bean balances, each kept in a file
// of the servers' data folder, one record a line, fields joined by "^":
//
//     rights.txt   id^RIGHT            (BAN, UNBAN, KICK, SHOUT, SUPER, LURK, ...)
//     bans.txt     id^signature^name^reason^expiry (UTC, ISO 8601)
//     blocks.txt   id^signature^name
//     beans.txt    id^balance
//
// A player's signature is the start of their account's key. A host makes
// its first moderator by writing a SUPER line into rights.txt; a SUPER
// holder grants and revokes the rest from the lobby.
//
// Each word is only for a holder of its right: GRANT and REVOKE need SUPER,
// LISTBANS and UNBAN need UNBAN, BLOCK, UNBLOCK and LISTBLOCKS need KICK,
// BAN, KICK and SHOUT their own names. Anyone else gets a MESSAGE saying
// so. BAN keeps the player out until it expires (kicked now, refused at
// every sign-in); KICK sends "KICK^" message "^" title and closes the
// connection; a blocked player's posts are muted; SHOUT reaches every
// player of every room. BALANCE answers "BALANCE^" balance. PAY moves beans
// only when the payer is the connection's own player, the check number
// matches, 1 <= amount <= 100, the amount is within the payer's balance and
// the payee is in the payer's room; both are told with a MESSAGE, and any
// refusal says why. Every player may pay: each gets "GRANT^PAY" at sign-in,
// after the GRANT lines of their rights.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "accounts.h"

class QTcpSocket;

// What the moderation asks of the room service.
struct RoomPlace {
    // The connection of a signed-in player and their room; nullptr when absent.
    std::function<QTcpSocket*(int32_t id, int* room)> connectionOf;
    // Messages (without their "]") to one connection, each closed and scrambled.
    std::function<void(QTcpSocket*, const QStringList&)> send;
    // One message to every signed-in player.
    std::function<void(const QString&)> toEveryone;
};

class RoomModeration {
public:
    static constexpr int kDefaultStartBeans = 100;

    // folder ends in "/".
    RoomModeration(const QString& folder, int startBeans, int32_t payCheckMultiplier, RoomPlace place);

    // A player signing in: false when banned (refusal then holds the KICK
    // message to send before closing); else lines holds their GRANT lines.
    bool SignIn(const Account& account, QStringList& lines, QString& refusal) const;
    // A word (f[1]) of a signed-in player in room; false when it is not one
    // of the moderation's or the bank's words.
    bool Handle(QTcpSocket* from, const Account& account, int room, const QStringList& f);
    // The player's posts are muted.
    bool Blocked(int32_t id) const;
    // The player holds the right (GAG among them: no posting).
    bool HasRight(int32_t id, const QString& right) const;

private:
    void Tell(QTcpSocket* to, const QString& text, const QString& title) const;
    void Kick(QTcpSocket* to, const QString& message, const QString& title) const;
    void Ban(QTcpSocket* from, const QStringList& f);
    void KickWord(QTcpSocket* from, const QStringList& f);
    void Block(QTcpSocket* from, const QStringList& f);
    void Rights(QTcpSocket* from, const QStringList& f, bool grant);
    void Pay(QTcpSocket* from, const Account& payer, int room, const QStringList& f);
    int32_t BalanceOf(int32_t id) const;

    QString folder_;
    Accounts accounts_;
    int startBeans_;
    int32_t payCheck_;
    RoomPlace place_;
};
