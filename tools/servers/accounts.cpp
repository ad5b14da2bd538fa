#include "accounts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

QString Accounts::KeyOf(const QString& guid) {
    return QString::fromLatin1(QCryptographicHash::hash(guid.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {

constexpr int32_t kLastComputerId = 5;

constexpr int kFields = 5;

QByteArray Content(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QStringList Lines(const QByteArray& content) {
    return QString::fromUtf8(content).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<Account> Parse(const QString& line) {
    const QStringList f = line.trimmed().split(QLatin1Char('^'));
    if (f.size() < kFields) return std::nullopt;
    Account a{f[0].toInt(), f[1], f[2], f[3], f[4]};
    if (f.size() > kFields && !f[5].isEmpty()) a.hand = f[5];
    a.chosen = f.value(6) == QLatin1String("1");
    return a;
}

QString Line(const Account& a) {
    return QStringList{QString::number(a.id), a.key, a.name, a.country, a.language, a.hand,
                       a.chosen ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('^'));
}

bool Store(const QString& file, const QByteArray& content) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size() && out.commit();
}

}  // namespace

std::vector<Account> Accounts::All() const {
    std::vector<Account> all;
    for (const QString& line : Lines(Content(file_)))
        if (const auto a = Parse(line)) all.push_back(*a);
    return all;
}

std::optional<Account> Accounts::ForId(int32_t id) const {
    for (const Account& a : All())
        if (a.id == id) return a;
    return std::nullopt;
}

std::optional<Account> Accounts::FindGuid(const QString& guid) const {
    if (guid.trimmed().isEmpty()) return std::nullopt;
    const QString key = KeyOf(guid);
    for (const Account& a : All())
        if (a.key == key) return a;
    return std::nullopt;
}

std::optional<Account> Accounts::ForGuid(const QString& guid) const {
    if (guid.trimmed().isEmpty()) return std::nullopt;
    const QString key = KeyOf(guid);
    QByteArray content = Content(file_);
    // Ids 1 to 5 name the game's computer players: the first account is 6.
    int32_t last = kLastComputerId;
    for (const QString& line : Lines(content)) {
        const auto a = Parse(line);
        if (!a) continue;
        last = std::max(last, a->id);
        if (a->key == key) return a;
    }
    Account made{last + 1, key, QStringLiteral("Player ") + QString::number(last + 1), QString(), QString()};
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += Line(made).toUtf8() + '\n';
    if (!Store(file_, content)) return std::nullopt;
    return made;
}

bool Accounts::Known(int32_t id) const { return id > 0 && ForId(id).has_value(); }

QString Accounts::ChooseName(int32_t id, const QString& name, bool hand) const {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9 _-]{%1,%2}$").arg(kShortestName).arg(kLongestName));
    if (!form.match(name).hasMatch())
        return QStringLiteral("A name has 2 to 16 letters, digits, blanks, \"-\" or \"_\".");
    const QStringList lines = Lines(Content(file_));
    QStringList out;
    bool found = false;
    for (const QString& line : lines) {
        std::optional<Account> a = Parse(line);
        if (a && a->id != id && a->name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Another player has that name.");
        if (a && a->id == id) {
            found = true;
            a->name = name;
            a->hand = hand ? QStringLiteral("True") : QStringLiteral("False");
            a->chosen = true;
            out << Line(*a);
        } else {
            out << line;
        }
    }
    if (!found) return QStringLiteral("There is no such account.");
    if (!Store(file_, (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        return QStringLiteral("The account could not be stored.");
    return QString();
}
