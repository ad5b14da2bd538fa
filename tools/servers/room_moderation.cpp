/*
 * Carries out the moderators' words and the bean payments of the room, and decides at sign-in who
 * is banned and which rights a player is told of. Rights, bans, blocks and balances live in four
 * text files of "^"-separated records, which are read afresh at each question and rewritten whole
 * at each change, so nothing is cached between calls. Handle checks the sender's right and passes
 * the word on to its method; RoomPlace supplies the connections and sends the messages.
 */
#include "room_moderation.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTcpSocket>

#include "protocol/pay_check.h"

namespace {

constexpr int kSignatureLength = 8;

const QString kRights = QStringLiteral("rights.txt");
const QString kBans = QStringLiteral("bans.txt");
const QString kBlocks = QStringLiteral("blocks.txt");
const QString kBeans = QStringLiteral("beans.txt");

// The records of a file, each split at "^"; none when it is missing.
QList<QStringList> ReadRecords(const QString& file) {
    QList<QStringList> records;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return records;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Trimming also takes off the "\r" of a file saved with Windows line ends, which would
        // otherwise stick to the last field.
        const QString t = line.trimmed();
        if (!t.isEmpty()) records << t.split(QLatin1Char('^'));
    }
    return records;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves
// the old records as they were. False means that nothing was changed.
bool WriteRecords(const QString& file, const QList<QStringList>& records) {
    QByteArray bytes;
    for (const QStringList& r : records) bytes += r.join(QLatin1Char('^')).toUtf8() + '\n';
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// A field of ours holds no "^", "]" or line break.
QString Field(const QString& text) {
    // A "^" would shift the fields after it when the record is read back, and a line break would
    // cut the record in two.
    QString t = text;
    t.replace(QLatin1Char('^'), QLatin1Char('~')).replace(QLatin1Char(']'), QLatin1Char('|'));
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// A whole number filling the text (blanks around it allowed).
bool WholeNumber(const QString& text, int32_t& value) {
    bool ok = false;
    // Empty text, trailing letters or a number beyond 32 bits give false, with value set to 0.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// The first eight characters of the account's key, stored as the second field of ban and block
// records.
QString Signature(const Account& a) { return a.key.left(kSignatureLength); }

// The word's right: the name of the right that lets a player use it.
QString RightFor(const QString& word) {
    if (word == QLatin1String("GRANT") || word == QLatin1String("REVOKE")) return QStringLiteral("SUPER");
    if (word == QLatin1String("LISTBANS") || word == QLatin1String("UNBAN")) return QStringLiteral("UNBAN");
    if (word == QLatin1String("BLOCK") || word == QLatin1String("UNBLOCK") || word == QLatin1String("LISTBLOCKS"))
        return QStringLiteral("KICK");
    // The remaining words, BAN, KICK and SHOUT, are themselves the name of their right.
    return word;
}

// A new word needs an entry here as well as a branch in Handle: a word that is not listed is
// returned to the caller before its right is looked at.
const QStringList kModeratorWords = {"GRANT",   "REVOKE",     "LISTBANS", "UNBAN", "BAN",  "KICK",
                                     "BLOCK",   "UNBLOCK",    "LISTBLOCKS", "SHOUT"};

}  // namespace

// The file names are appended to folder as it is, so it must end in "/".
RoomModeration::RoomModeration(const QString& folder, int startBeans, int32_t payCheckMultiplier, RoomPlace place)
    : folder_(folder), accounts_(folder), startBeans_(startBeans), payCheck_(payCheckMultiplier), place_(std::move(place)) {}

// Reads the file at each call, so a granted or revoked right counts from the next word on. The
// name must match exactly, case included.
bool RoomModeration::HasRight(int32_t id, const QString& right) const {
    for (const QStringList& r : ReadRecords(folder_ + kRights))
        if (r.size() >= 2 && r[0].toInt() == id && r[1] == right) return true;
    return false;
}

// Looks at the id in the first field, while UNBLOCK finds its record by the signature in the
// second.
bool RoomModeration::Blocked(int32_t id) const {
    for (const QStringList& r : ReadRecords(folder_ + kBlocks))
        if (!r.isEmpty() && r[0].toInt() == id) return true;
    return false;
}

// Bans are looked at before rights: a banned player gets false and a refusal, with lines left
// untouched. An expired ban, or one whose end cannot be read, does not refuse.
bool RoomModeration::SignIn(const Account& account, QStringList& lines, QString& refusal) const {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QStringList& r : ReadRecords(folder_ + kBans)) {
        // A ban record holds id, signature, name, reason and end, in the order in which Ban writes
        // them.
        if (r.size() < 5 || r[0].toInt() != account.id) continue;
        const QDateTime until = QDateTime::fromString(r[4], Qt::ISODate);
        if (until.isValid() && until > now) {
            refusal = QStringLiteral("KICK^You are banned from the room until ") + r[4] + QStringLiteral(" UTC: ") + r[3] +
                      QStringLiteral("^Banned");
            return false;
        }
    }
    for (const QStringList& r : ReadRecords(folder_ + kRights))
        if (r.size() >= 2 && r[0].toInt() == account.id) lines << QStringLiteral("GRANT^") + r[1];
    // PAY goes to each player who is let in and needs no record in rights.txt.
    lines << QStringLiteral("GRANT^PAY");
    return true;
}

// A null connection is passed over, so a caller need not check whether the player is still there.
void RoomModeration::Tell(QTcpSocket* to, const QString& text, const QString& title) const {
    if (to) place_.send(to, {QStringLiteral("MESSAGE^") + Field(text) + QLatin1Char('^') + Field(title)});
}

void RoomModeration::Kick(QTcpSocket* to, const QString& message, const QString& title) const {
    if (!to) return;
    place_.send(to, {QStringLiteral("KICK^") + Field(message) + QLatin1Char('^') + Field(title)});
    // disconnectFromHost waits for data already written to the socket, so a KICK message written
    // before it can still reach the player.
    to->disconnectFromHost();
}

// BALANCE and PAY come first because they need no moderator's right. For the other words true
// means dealt with, even when the sender was refused; false leaves the word to the caller.
bool RoomModeration::Handle(QTcpSocket* from, const Account& account, int room, const QStringList& f) {
    const QString word = f.value(1);
    if (word == QLatin1String("BALANCE")) {
        place_.send(from, {QStringLiteral("BALANCE^") + QString::number(BalanceOf(account.id))});
        return true;
    }
    if (word == QLatin1String("PAY")) {
        Pay(from, account, room, f);
        return true;
    }
    if (!kModeratorWords.contains(word)) return false;
    if (!HasRight(account.id, RightFor(word))) {
        Tell(from, QStringLiteral("You may not use ") + word + QLatin1Char('.'), QStringLiteral("Not allowed"));
        return true;
    }
    if (word == QLatin1String("GRANT") || word == QLatin1String("REVOKE")) {
        Rights(from, f, word == QLatin1String("GRANT"));
    } else if (word == QLatin1String("BAN")) {
        Ban(from, f);
    } else if (word == QLatin1String("KICK")) {
        KickWord(from, f);
    } else if (word == QLatin1String("BLOCK")) {
        Block(from, f);
    } else if (word == QLatin1String("UNBAN") || word == QLatin1String("UNBLOCK")) {
        // A ban is lifted by its id, a block by its signature.
        const bool ban = word == QLatin1String("UNBAN");
        const QString file = folder_ + (ban ? kBans : kBlocks);
        const QString key = f.value(2).trimmed();
        QList<QStringList> kept;
        for (const QStringList& r : ReadRecords(file))
            if (r.value(ban ? 0 : 1) != key) kept << r;
        WriteRecords(file, kept);
    } else if (word == QLatin1String("LISTBANS")) {
        QStringList lines;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Expired bans stay in the file but are left out of the list.
        for (const QStringList& r : ReadRecords(folder_ + kBans))
            if (r.size() >= 5 && QDateTime::fromString(r[4], Qt::ISODate) > now) lines << QStringLiteral("BAN^") + r.join(QLatin1Char('^'));
        place_.send(from, lines);
    } else if (word == QLatin1String("LISTBLOCKS")) {
        QStringList lines;
        // Sends the signature and the name; the signature is what UNBLOCK takes back as its key.
        for (const QStringList& r : ReadRecords(folder_ + kBlocks))
            if (r.size() >= 3) lines << QStringLiteral("BLOCK^") + r[1] + QLatin1Char('^') + r[2];
        place_.send(from, lines);
    } else if (word == QLatin1String("SHOUT")) {
        place_.toEveryone(QStringLiteral("MESSAGE^") + f.value(2) + QStringLiteral("^Shout from ") + Field(account.name));
    }
    return true;
}

// Granting and revoking share one path: the same id and right are first taken out, and a grant
// then adds them again. Granting twice therefore leaves one record, and revoking a right the
// player lacks changes nothing.
void RoomModeration::Rights(QTcpSocket* from, const QStringList& f, bool grant) {
    int32_t id = 0;
    const QString right = f.value(3).trimmed();
    // The id must belong to an account, so a mistyped one cannot leave a right waiting for whoever
    // gets that id later.
    const std::optional<Account> who = WholeNumber(f.value(2), id) ? accounts_.ForId(id) : std::nullopt;
    if (!who || right.isEmpty()) return Tell(from, QStringLiteral("No such player or right."), QStringLiteral("Rights"));
    QList<QStringList> records;
    for (const QStringList& r : ReadRecords(folder_ + kRights))
        if (!(r.value(0).toInt() == id && r.value(1) == right)) records << r;
    if (grant) records << QStringList{QString::number(id), Field(right)};
    if (!WriteRecords(folder_ + kRights, records))
        return Tell(from, QStringLiteral("The rights could not be stored."), QStringLiteral("Rights"));
    // A player who is connected learns of the change at once; one who is not gets granted rights
    // from SignIn. The null pointer says that the room is not wanted.
    if (QTcpSocket* to = place_.connectionOf(id, nullptr))
        place_.send(to, {(grant ? QStringLiteral("GRANT^") : QStringLiteral("REVOKE^")) + Field(right)});
    Tell(from, (grant ? QStringLiteral("Granted ") : QStringLiteral("Revoked ")) + right + QStringLiteral(" for ") + who->name + QLatin1Char('.'),
         QStringLiteral("Rights"));
}

// Stores the ban with its end in UTC, then puts the player out if they are connected.
void RoomModeration::Ban(QTcpSocket* from, const QStringList& f) {
    int32_t id = 0;
    const std::optional<Account> who = WholeNumber(f.value(2), id) ? accounts_.ForId(id) : std::nullopt;
    bool ok = false;
    const double hours = f.value(4).trimmed().toDouble(&ok);
    if (!who) return Tell(from, QStringLiteral("No player has the id ") + f.value(2) + QLatin1Char('.'), QStringLiteral("Ban"));
    // Written as !(hours > 0) so that NaN is refused too, as hours <= 0 would be false for it. The
    // upper bound of 876000 hours keeps infinity and huge numbers out of the conversion to seconds
    // below.
    if (!ok || !(hours > 0) || hours > 24.0 * 365 * 100) return Tell(from, QStringLiteral("Not a length of ban."), QStringLiteral("Ban"));
    const QString until =
        QDateTime::currentDateTimeUtc().addSecs(static_cast<qint64>(hours * 3600)).toString(Qt::ISODate);
    QList<QStringList> records;
    // A player has one ban at a time, so a new one replaces the old and may also shorten it.
    for (const QStringList& r : ReadRecords(folder_ + kBans))
        if (r.value(0).toInt() != id) records << r;
    records << QStringList{QString::number(id), Signature(*who), Field(who->name), Field(f.value(3)), until};
    // Stored before the kick, so that a player who comes straight back already meets the ban in
    // SignIn.
    if (!WriteRecords(folder_ + kBans, records)) return Tell(from, QStringLiteral("The ban could not be stored."), QStringLiteral("Ban"));
    Kick(place_.connectionOf(id, nullptr),
         QStringLiteral("You are banned from the room until ") + until + QStringLiteral(" UTC: ") + f.value(3), QStringLiteral("Banned"));
    Tell(from, who->name + QStringLiteral(" is banned until ") + until + QStringLiteral(" UTC."), QStringLiteral("Ban"));
}

// Leaves no record, so unlike a ban it does not make SignIn refuse the player afterwards.
void RoomModeration::KickWord(QTcpSocket* from, const QStringList& f) {
    int32_t id = 0;
    QTcpSocket* to = WholeNumber(f.value(2), id) ? place_.connectionOf(id, nullptr) : nullptr;
    if (!to) return Tell(from, QStringLiteral("That player is not in the room."), QStringLiteral("Kick"));
    Kick(to, f.value(3), QStringLiteral("Kicked"));
}

// Adds a record that Blocked finds by id; the player stays connected and is not told here.
// Blocking again replaces the record, which brings the stored name up to date.
void RoomModeration::Block(QTcpSocket* from, const QStringList& f) {
    int32_t id = 0;
    const std::optional<Account> who = WholeNumber(f.value(2), id) ? accounts_.ForId(id) : std::nullopt;
    if (!who) return Tell(from, QStringLiteral("No player has the id ") + f.value(2) + QLatin1Char('.'), QStringLiteral("Block"));
    QList<QStringList> records;
    for (const QStringList& r : ReadRecords(folder_ + kBlocks))
        if (r.value(0).toInt() != id) records << r;
    records << QStringList{QString::number(id), Signature(*who), Field(who->name)};
    if (!WriteRecords(folder_ + kBlocks, records)) return Tell(from, QStringLiteral("The block could not be stored."), QStringLiteral("Block"));
    Tell(from, who->name + QStringLiteral(" can no longer post."), QStringLiteral("Block"));
}

// A player without a record has the starting beans; a record is first written when they pay or are
// paid. Changing the starting amount therefore changes the balance of those who have neither paid
// nor been paid.
int32_t RoomModeration::BalanceOf(int32_t id) const {
    for (const QStringList& r : ReadRecords(folder_ + kBeans))
        if (r.size() >= 2 && r[0].toInt() == id) return r[1].toInt();
    return startBeans_;
}

// Makes the checks first and writes once at the end, so a refused payment changes no balance. With
// balances of 40 and 10, a payment of 15 stores 25 and 25.
void RoomModeration::Pay(QTcpSocket* from, const Account& payer, int room, const QStringList& f) {
    const auto refuse = [&](const QString& why) { Tell(from, QStringLiteral("Payment refused: ") + why, QStringLiteral("Payment")); };
    int32_t payerId = 0, payeeId = 0, amount = 0, check = 0;
    if (!WholeNumber(f.value(2), payerId) || !WholeNumber(f.value(3), payeeId) || !WholeNumber(f.value(4), amount) ||
        !WholeNumber(f.value(5), check))
        return refuse(QStringLiteral("the payment is not readable."));
    // The payer's id in the message must be that of the signed-in sender, or a player could spend
    // another's beans.
    if (payerId != payer.id) return refuse(QStringLiteral("you can only pay from your own beans."));
    // The number is worked out again from payer, payee, amount and the payCheck_ multiplier, so
    // the sender has to use the same multiplier.
    if (check != PayCheckNumber(payerId, payeeId, amount, payCheck_)) return refuse(QStringLiteral("the payment's check does not match."));
    // The lower bound matters as much as the upper: a negative amount would pass the balance check
    // below and move beans from the payee to the payer.
    if (amount < 1 || amount > kMaxPayment) return refuse(QStringLiteral("a payment is 1 to 100 beans."));
    const int32_t balance = BalanceOf(payerId);
    if (amount > balance) return refuse(QStringLiteral("you don't have enough beans."));
    int payeeRoom = 0;
    QTcpSocket* to = place_.connectionOf(payeeId, &payeeRoom);
    // Paying oneself is refused because two records would be written for one id, and BalanceOf
    // would then read just the first.
    if (!to || payeeRoom != room || payeeId == payerId) return refuse(QStringLiteral("that player is not in the room."));
    const std::optional<Account> payee = accounts_.ForId(payeeId);
    if (!payee) return refuse(QStringLiteral("that player is not in the room."));
    const int32_t payeeBalance = BalanceOf(payeeId);
    QList<QStringList> records;
    // Takes out the old records of both players; those of other players are written back as they
    // were.
    for (const QStringList& r : ReadRecords(folder_ + kBeans))
        if (r.value(0).toInt() != payerId && r.value(0).toInt() != payeeId) records << r;
    records << QStringList{QString::number(payerId), QString::number(balance - amount)}
            << QStringList{QString::number(payeeId), QString::number(payeeBalance + amount)};
    // Both new balances go out in one commit, so beans cannot leave one player without reaching
    // the other. The two players are told after it has succeeded.
    if (!WriteRecords(folder_ + kBeans, records)) return refuse(QStringLiteral("the bank could not store it."));
    Tell(from, QStringLiteral("You paid %1 beans to %2. Your balance is %3 beans.").arg(amount).arg(payee->name).arg(balance - amount),
         QStringLiteral("Payment"));
    // Field 6 is the payer's own note; Tell replaces a "^", "]" or line break in it, so it cannot
    // break up the message.
    Tell(to, QStringLiteral("%1 paid you %2 beans: %3").arg(payer.name).arg(amount).arg(f.value(6)), QStringLiteral("Payment"));
}
