#pragma once
// The players' accounts, kept in accounts.txt of the servers' data folder,
// one a line: id "^" GUID "^" name "^" country "^" language. An installation
// (its GUID) that has none gets the next id and the name "Player " id; the
// file is written again at once. Lines that do not start with a positive id
// are kept as they are and otherwise ignored.
#include <QString>
#include <QStringList>
#include <cstdint>

struct Account {
    int32_t id = 0;
    QString guid;
    QString name;
    QString country;
    QString language;
};

class Accounts {
public:
    // The accounts of accounts.txt in dataFolder (ends in "/").
    explicit Accounts(const QString& dataFolder);
    // The account of guid, made (and stored) when it has none. False in
    // error (with the reason) when the file cannot be read or written.
    bool ForGuid(const QString& guid, Account& account, QString& error);

private:
    bool Load(QString& error);
    bool Save(QString& error) const;

    QString file_;
    QStringList lines_;
};
