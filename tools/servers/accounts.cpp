#include "accounts.h"

#include <QFile>
#include <algorithm>
#include <QSaveFile>

namespace {

bool Parse(const QString& line, Account& a) {
    const QStringList f = line.split(QLatin1Char('^'));
    bool ok = false;
    a.id = f.value(0).toInt(&ok);
    if (!ok || a.id <= 0 || f.size() < 2) return false;
    a.guid = f.value(1);
    a.name = f.value(2);
    a.country = f.value(3);
    a.language = f.value(4);
    return true;
}

}  // namespace

Accounts::Accounts(const QString& dataFolder) : file_(dataFolder + QStringLiteral("accounts.txt")) {}

bool Accounts::Load(QString& error) {
    lines_.clear();
    QFile f(file_);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    lines_ = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : lines_) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    return true;
}

bool Accounts::Save(QString& error) const {
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    f.write((lines_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

bool Accounts::ForGuid(const QString& guid, Account& account, QString& error) {
    if (!Load(error)) return false;
    int32_t last = 0;
    for (const QString& line : lines_) {
        Account a;
        if (!Parse(line, a)) continue;
        if (a.guid == guid) {
            account = a;
            return true;
        }
        last = std::max(last, a.id);
    }
    account = Account{last + 1, guid, QStringLiteral("Player ") + QString::number(last + 1), {}, {}};
    lines_ << QStringList{QString::number(account.id), guid, account.name, {}, {}}.join(QLatin1Char('^'));
    return Save(error);
}
