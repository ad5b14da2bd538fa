/*
 * Accounts live in memory, in one Book per file path that all Accounts objects naming that path
 * share. A Book reads its file when first asked for and answers look-ups from its indexes
 * afterwards; later edits to the file from outside are not seen. A change updates the account and
 * its text line together, then Changed arranges for the whole file to be written.
 */
#include "accounts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "host_rate.h"
#include "refusals.h"

// The result is 64 hex digits, so whatever the identity contains, its key cannot hold the "^" that
// separates a line's parts.
QString Accounts::KeyOf(const QString& guid) {
    return QString::fromLatin1(QCryptographicHash::hash(guid.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {

constexpr int32_t kLastComputerId = 5;

// The parts a line must have. Hand and the chosen mark come after them and may be absent: a line
// of five parts keeps the default hand and counts as not chosen.
constexpr int kFields = 5;

std::optional<Account> Parse(const QString& line) {
    const QStringList f = line.trimmed().split(QLatin1Char('^'));
    if (f.size() < kFields) return std::nullopt;
    Account a{f[0].toInt(), f[1], f[2], f[3], f[4]};
    if (f.size() > kFields && !f[5].isEmpty()) a.hand = f[5];
    a.chosen = f.value(6) == QLatin1String("1");
    return a;
}

// The order of the parts must match the positions Parse reads.
QString Line(const Account& a) {
    return QStringList{QString::number(a.id), a.key, a.name, a.country, a.language, a.hand,
                       a.chosen ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QLatin1Char('^'));
}

// One accounts file in memory: its lines as they are (an account's line
// re-made when it changes) and where each account is.
struct Book {
    QString file;
    QStringList lines;
    std::vector<Account> accounts;
    // Both indexes hold positions in accounts, not pointers, since push_back may move the
    // elements.
    QHash<QString, size_t> byKey;
    QHash<int32_t, size_t> byId;
    std::vector<qsizetype> lineOf;  // the line of each account
    // The highest id so far; it starts at 5 so that new ids stay above the computer players'.
    int32_t last = kLastComputerId;
    bool writing = false;  // a write is due at the end of this turn
    HostRate made{kAccountsPerMinute};

    explicit Book(const QString& f) : file(f) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const std::optional<Account> a = Parse(lines[i]);
            if (!a) continue;
            Add(*a, i);
        }
    }

    // When a key or id occurs twice, look-ups find the first account, while the later one still
    // stands in accounts and still raises last.
    void Add(const Account& a, qsizetype line) {
        last = std::max(last, a.id);
        if (!byKey.contains(a.key)) byKey.insert(a.key, accounts.size());
        if (!byId.contains(a.id)) byId.insert(a.id, accounts.size());
        accounts.push_back(a);
        lineOf.push_back(line);
    }

    void Write() {
        writing = false;
        // QSaveFile replaces the old file only on commit, so a failed write leaves the previous
        // contents in place. The change then stays in memory and goes out with the next write.
        QSaveFile out(file);
        const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
            std::fprintf(stderr, "accounts: cannot write %s: %s\n", qPrintable(file), qPrintable(out.errorString()));
            std::fflush(stderr);
        }
    }

    // The file is written once at the end of this turn of the event loop
    // (at once when no loop runs).
    void Changed() {
        // Several changes in one turn share the write already due, which takes lines as they stand
        // when it runs.
        if (writing) return;
        if (!QCoreApplication::instance()) return Write();
        writing = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [this] { Write(); });
    }
};

Book& BookOf(const QString& file) {
    // Books are never removed, and the pointer keeps each at a fixed place when the hash grows.
    // The references handed out and the timer's captured this depend on that.
    static QHash<QString, std::shared_ptr<Book>> books;
    std::shared_ptr<Book>& book = books[file];
    if (!book) book = std::make_shared<Book>(file);
    return *book;
}

}  // namespace

std::vector<Account> Accounts::All() const { return BookOf(file_).accounts; }

std::optional<Account> Accounts::ForId(int32_t id) const {
    const Book& book = BookOf(file_);
    const auto it = book.byId.constFind(id);
    if (it == book.byId.cend()) return std::nullopt;
    return book.accounts[it.value()];
}

std::optional<Account> Accounts::FindGuid(const QString& guid) const {
    if (guid.trimmed().isEmpty()) return std::nullopt;
    const Book& book = BookOf(file_);
    const auto it = book.byKey.constFind(KeyOf(guid));
    if (it == book.byKey.cend()) return std::nullopt;
    return book.accounts[it.value()];
}

std::optional<Account> Accounts::ForGuid(const QString& guid, const QHostAddress& from) const {
    // Known installations return before the rate is asked, so only new accounts can be refused by
    // it.
    if (std::optional<Account> known = FindGuid(guid)) return known;
    if (guid.trimmed().isEmpty()) return std::nullopt;
    Book& book = BookOf(file_);
    if (!book.made.Allow(from)) {
        Refused(QStringLiteral("accounts"), QStringLiteral("a new account"), from,
                QStringLiteral("more than %1 a minute").arg(kAccountsPerMinute));
        return std::nullopt;
    }
    // Ids 1 to 5 name the game's computer players: the first account is 6.
    const int32_t id = book.last + 1;
    Account made{id, KeyOf(guid), QStringLiteral("Player ") + QString::number(id), QString(), QString()};
    book.lines.append(Line(made));
    // The line is appended first because Add needs its position, now the last one.
    book.Add(made, book.lines.size() - 1);
    book.Changed();
    return made;
}

bool Accounts::Known(int32_t id) const { return id > 0 && BookOf(file_).byId.contains(id); }

QString Accounts::ChooseName(int32_t id, const QString& name, bool hand) const {
    // The allowed characters leave out "^", which would split the stored line.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9 _-]{%1,%2}$").arg(kShortestName).arg(kLongestName));
    if (!form.match(name).hasMatch())
        return QStringLiteral("A name has 2 to 16 letters, digits, blanks, \"-\" or \"_\".");
    Book& book = BookOf(file_);
    // Names given at sign-in, such as "Player 7", count as taken too. The account's own name is
    // passed over, so it may change just its letter case.
    for (const Account& a : book.accounts)
        if (a.id != id && a.name.compare(name, Qt::CaseInsensitive) == 0) return QStringLiteral("Another player has that name.");
    bool found = false;
    // The loop goes on after a match, so every account with this id changes along with its line.
    for (size_t i = 0; i < book.accounts.size(); ++i) {
        Account& a = book.accounts[i];
        if (a.id != id) continue;
        found = true;
        a.name = name;
        a.hand = hand ? QStringLiteral("True") : QStringLiteral("False");
        a.chosen = true;
        book.lines[book.lineOf[i]] = Line(a);
    }
    if (!found) return QStringLiteral("There is no such account.");
    book.Changed();
    // An empty text means success; any other result is the reason for refusal.
    return QString();
}
