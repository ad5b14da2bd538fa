#pragma once
// The players' accounts, kept in accounts.txt in the servers' data folder:
// one line per player,
//
//     id^key^name^country^language^hand^chosen
//
// id a whole number from 6 up (1 to 5 name the game's computer players),
// key the SHA-256 of the player's installation identity (GUID) in lower-case
// hex (the identity signs a player in, so it is never stored as it is),
// name, country code, message language, the handicap flag ("True" or
// "False") and "1" once the player chose the name on the account page ("0"
// before). Lines written before the last two fields existed read as "False"
// and "0". A GUID seen for the first time gets the next id after the
// highest (6 for the first) and the name "Player " id. The file is read
// once and kept in memory, shared by every service of the program; each
// batch of changes (all made in one turn of the event loop) is written in
// one go. A line that is no account is kept as it is. A host makes at most
// kAccountsPerMinute new accounts a minute.
#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct Account {
    int32_t id = 0;
    QString key;
    QString name;
    QString country;
    QString language;
    QString hand = QStringLiteral("False");
    bool chosen = false;
};

inline constexpr int kAccountsPerMinute = 30;

// A name a player may choose: 2 to 16 letters, digits, blanks, "-" and "_".
inline constexpr int kShortestName = 2;
inline constexpr int kLongestName = 16;

class Accounts {
public:
    // folder ends in "/".
    explicit Accounts(QString folder) : file_(std::move(folder) + QStringLiteral("accounts.txt")) {}

    // The account of guid, made when new. None for an empty guid, or when
    // new and from has made its share of accounts this minute.
    std::optional<Account> ForGuid(const QString& guid, const QHostAddress& from) const;
    // The account of guid if there is one (none is made).
    std::optional<Account> FindGuid(const QString& guid) const;

    // The account with this id, if there is one.
    std::optional<Account> ForId(int32_t id) const;
    // An account with this id exists.
    bool Known(int32_t id) const;
    // Every account, in the file's order.
    std::vector<Account> All() const;

    // Account id takes the name it chose and the handicap flag. "" when
    // taken, else why not: the name's form or another account's name in any
    // letter case.
    QString ChooseName(int32_t id, const QString& name, bool hand) const;

    // The stored form of an identity.
    static QString KeyOf(const QString& guid);

private:
    QString file_;
};
