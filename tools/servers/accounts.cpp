#include "accounts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

QString Accounts::KeyOf(const QString& guid) {
    return QString::fromLatin1(QCryptographicHash::hash(guid.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {

QStringList Lines(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                        : QStringList();
}

}  // namespace

std::optional<Account> Accounts::ForId(int32_t id) const {
    for (const QString& line : Lines(file_)) {
        const QStringList f = line.trimmed().split(QLatin1Char('^'));
        if (f.size() >= 5 && f[0].toInt() == id) return Account{id, f[1], f[2], f[3], f[4]};
    }
    return std::nullopt;
}

std::optional<Account> Accounts::ForKnownGuid(const QString& guid) const {
    if (guid.trimmed().isEmpty()) return std::nullopt;
    const QString key = KeyOf(guid);
    for (const QString& line : Lines(file_)) {
        const QStringList f = line.trimmed().split(QLatin1Char('^'));
        if (f.size() >= 5 && f[1] == key) return Account{f[0].toInt(), f[1], f[2], f[3], f[4]};
    }
    return std::nullopt;
}

std::optional<Account> Accounts::ForGuid(const QString& guid) const {
    if (guid.trimmed().isEmpty()) return std::nullopt;
    const QString key = KeyOf(guid);
    QByteArray content;
    QFile in(file_);
    if (in.open(QIODevice::ReadOnly)) content = in.readAll();
    int32_t last = 0;
    for (const QString& line : QString::fromUtf8(content).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.trimmed().split(QLatin1Char('^'));
        if (f.size() < 5) continue;
        Account a{f[0].toInt(), f[1], f[2], f[3], f[4]};
        last = std::max(last, a.id);
        if (a.key == key) return a;
    }
    Account made{last + 1, key, QStringLiteral("Player ") + QString::number(last + 1), QString(), QString()};
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += QStringList{QString::number(made.id), made.key, made.name, made.country, made.language}
                   .join(QLatin1Char('^'))
                   .toUtf8() +
               '\n';
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) return std::nullopt;
    return made;
}

bool Accounts::Known(int32_t id) const {
    QFile in(file_);
    if (id <= 0 || !in.open(QIODevice::ReadOnly)) return false;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.section(QLatin1Char('^'), 0, 0).trimmed().toInt() == id) return true;
    }
    return false;
}
