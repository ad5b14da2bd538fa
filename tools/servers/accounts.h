#pragma once
// The players' accounts, kept in accounts.txt in the servers' data folder:
// one line per player,
//
//     id^key^name^country^language
//
// id a whole number from 1 up, key the SHA-256 of the player's installation
// identity (GUID) in lower-case hex (the identity signs a player in, so it is
// never stored as it is), name, country code and message language. A GUID
// seen for the first time gets the next id and the name "Player " id. The
// file is read at each look-up, so every service of the program shares it.
#include <QString>
#include <cstdint>
#include <optional>

struct Account {
    int32_t id = 0;
    QString key;
    QString name;
    QString country;
    QString language;
};

class Accounts {
public:
    // folder ends in "/".
    explicit Accounts(QString folder) : file_(std::move(folder) + QStringLiteral("accounts.txt")) {}

    // The account of guid, made and stored when new. None for an empty guid
    // or when the file cannot be written.
    std::optional<Account> ForGuid(const QString& guid) const;

    // The account of guid, if it has one (nothing is made).
    std::optional<Account> ForKnownGuid(const QString& guid) const;

    // The account with this id, if there is one.
    std::optional<Account> ForId(int32_t id) const;
    // An account with this id exists.
    bool Known(int32_t id) const;

    // The stored form of an identity.
    static QString KeyOf(const QString& guid);

private:
    QString file_;
};
