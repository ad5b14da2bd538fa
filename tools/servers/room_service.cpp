// The room service: the room server's side of the room protocol, as far as
// signing in and the roster. The stream is cut into messages with the
// program's own framing (each message scrambled from its first character, so
// its end is the first "]" of the waiting bytes unscrambled from the start).
// Words before INTRODUCE are noted on standard error and ignored.
//
// INTRODUCE signs the player in with the account of its installation
// identity (field 11; a second connection of one identity replaces the
// first) into the room of field 13, answers YOURID, DRESS and YOURIP in one
// write and sends the newcomer's PLAYER line to the room's others. Then:
// GETCURRENTPLAYERS answers a PLAYER line per player of the room (the asker
// too); GETRECENTPLAYERS a RECENTPLAYER line for each of the room's last 20
// sign-ins; STATUS goes to the whole room as "STATUS^" id "^" text "^"
// index; a closed connection as "PLAYERLEFT^" id to the others.
//
// A PLAYER line's key (field 14) is a digest of the account's stored key
// under the servers' secret (server_secret.h), never the identity or a plain
// digest of it: every player sees every other's key.
//
// The room's noticeboard and live scores (room_board.h, live_games.h): after
// the sign-in the newcomer gets the room's whole board (NOTICEBOARD) and its
// running games (LIVESCORES). POSTMESSAGE from a player without the right GAG
// becomes a post, sent to the room as BOARDMESSAGE; SHRED from a holder of the
// right SHRED removes a post of the room and tells the room. Challenges pass
// between the room's players (room_challenges.h); one accepted starts a
// running game; a player of it who leaves or shows a status other than
// Playing ends it; each change sends the room its LIVESCORES again.
// Rights, bans, blocks and beans: room_moderation.h (a banned player is
// kicked at INTRODUCE; the others get their GRANT lines after YOURIP).
//
// Options: --room-key (the 26-character message key, default the program's)
// and --room-name ID=NAME, repeatable (default 1=Main Room); a room not named
// is called "Room " id; --room-beans (a new player's balance, default 100) and
// --room-pay-check (the payments' check multiplier, default the program's).
#include <QCommandLineParser>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTcpSocket>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "accounts.h"
#include "live_games.h"
#include "room_addresses.h"
#include "room_board.h"
#include "room_challenges.h"
#include "protocol/pay_check.h"
#include "room_moderation.h"
#include "result_table.h"
#include "room_list.h"
#include "server_secret.h"
#include "protocol/leading_number.h"
#include "protocol/scramble_text.h"
#include "protocol/utf16le_text.h"
#include "protocol/wire_messages.h"
#include "protocol/room_messages.h"
#include "tcp_service.h"

namespace {

// The INTRODUCE field that signs a player in: never written to the log.
constexpr int kIdentityField = 11;
constexpr int kRoomField = 13;
constexpr int kVersionField = 10;
constexpr int kLevelField = 15;
constexpr int kPlayerFields = 27;
constexpr int kRecentSignIns = 20;
constexpr int kStatusPlaying = 3;
// The longest message a player sends, and the most bytes a member may leave
// unread: past that it is dropped.
constexpr qsizetype kMostMessageBytes = 256 * 1024;
constexpr qint64 kMostUnsentBytes = 4 * 1024 * 1024;

// The languages players may write their messages in: flag|code|name.
const QString kLanguageList = QStringLiteral(
    "gb|en|English,fr|fr|Fran\u00e7ais,de|de|Deutsch,es|es|Espa\u00f1ol,it|it|Italiano,nl|nl|Nederlands,pl|pl|Polski");
// The lobby's dress: window and grid colours (&HBBGGRR), font and size.
constexpr int kWindowColour = 0x285000;
constexpr int kGridColour = 0xE0F0E0;
const QString kFont = QStringLiteral("Liberation Sans");
constexpr int kFontSize = 10;

class RoomService : public TcpService {
public:
    explicit RoomService(const ServiceContext& context) : TcpService(context), accounts_(context.dataFolder) {}

    bool Listen(const QHostAddress& address, quint16 port, QString& error) override {
        const QCommandLineParser& p = *Context().options;
        key_ = p.isSet(QStringLiteral("room-key")) ? p.value(QStringLiteral("room-key")).toStdU16String()
                                                   : std::u16string(MessageKey);
        if (key_.size() != 26) {
            error = QStringLiteral("the room key must have 26 characters");
            return false;
        }
        if (!ReadRoomNames(p, rooms_, error)) return false;
        RunningGames().Tell = [this](int room, const QString& message) { ToRoom(room, nullptr, message); };
        if (!Moderation(p, error)) return false;
        Challenges();
        if (!TcpService::Listen(address, port, error)) return false;
        PublishRoomPort(Port());
        PublishRoomAddresses([this](int32_t id) {
            for (auto it = members_.cbegin(); it != members_.cend(); ++it)
                if (it.value().account.id == id) return it.key()->peerAddress();
            return QHostAddress();
        });
        PublishRoomSignIns([this](int32_t id) -> quint64 {
            for (const Member& m : std::as_const(members_))
                if (m.account.id == id) return m.signIn;
            return 0;
        });
        return true;
    }

protected:
    // A message ends at its first "]" once unscrambled from its start; the
    // characters looked at before are not looked at again.
    qsizetype RequestLength(const QByteArray& buffered, qsizetype& scanned) const override {
        const qsizetype chars = buffered.size() / 2;
        for (qsizetype i = scanned / 2; i < chars; ++i) {
            const char16_t c = static_cast<char16_t>(static_cast<uchar>(buffered[2 * i]) |
                                                     (static_cast<uchar>(buffered[2 * i + 1]) << 8));
            if ((c ^ key_[static_cast<size_t>((i + 1) % 26)]) == u']') return 2 * (i + 1);
        }
        scanned = 2 * chars;
        return 0;
    }
    qsizetype MaxPendingBytes() const override { return kMostMessageBytes; }
    bool KeepsIdle(const QTcpSocket* connection) const override {
        return members_.contains(const_cast<QTcpSocket*>(connection));
    }

    QString RequestText(const QByteArray& request) const override { return Scramble(Utf16LeText(request)); }

    QString LoggedText(const QString& text) const override {
        if (!text.startsWith(QLatin1String("INTRODUCE^"))) return text;
        QStringList f = text.split(QLatin1Char('^'));
        if (f.size() > kIdentityField - 1) f[kIdentityField - 1] = QStringLiteral("*****");
        return f.join(QLatin1Char('^'));
    }

    QByteArray LoggedBytes(const QByteArray&, const QString& text) const override {
        return Utf16LeBytes(Scramble(LoggedText(text)));
    }

    // Each message of a rule's reply is scrambled on its own.
    QByteArray ReplyBytes(const QString& reply) const override { return Wire(reply.split(QLatin1Char(']'), Qt::SkipEmptyParts)); }

    void Handle(QTcpSocket* connection, const QByteArray& request) override {
        QString text = RequestText(request);
        text.chop(1);
        QStringList f;
        ParseCommaList(text, f);
        const QString word = f.value(1);
        if (!members_.contains(connection)) {
            if (word != QLatin1String("INTRODUCE")) {
                Note(Source(connection) + QStringLiteral(" sent ") + word + QStringLiteral(" before INTRODUCE: ignored"));
                return;
            }
            SignIn(connection, f);
            return;
        }
        Member& me = members_[connection];
        if (word == QLatin1String("GETCURRENTPLAYERS")) {
            QStringList lines;
            const ResultTable results = Results();
            for (const Member& m : std::as_const(members_))
                if (m.room == me.room) lines << PlayerLine(m, results);
            Deliver(connection, Wire(lines));
        } else if (word == QLatin1String("GETRECENTPLAYERS")) {
            QStringList lines;
            for (const Recent& r : recent_.value(me.room))
                lines << QStringLiteral("RECENTPLAYER^%1^%2^%3").arg(r.id).arg(r.name, r.time);
            Deliver(connection, Wire(lines));
        } else if (word == QLatin1String("STATUS")) {
            me.statusText = f.value(2);
            me.status = f.value(3).toInt();
            ToRoom(me.room, nullptr,
                   QStringLiteral("STATUS^%1^%2^%3").arg(me.account.id).arg(me.statusText).arg(me.status));
            if (me.status != kStatusPlaying && !OpponentStillPlaying(me.account.id)) GamesEndedBy(me.account.id);
        } else if (word == QLatin1String("POSTMESSAGE")) {
            if (moderation_->HasRight(me.account.id, QStringLiteral("GAG"))) {
                Note(QStringLiteral("post of gagged player ") + QString::number(me.account.id) + QStringLiteral(" dropped"));
                return;
            }
            const QString post = board_.Post(me.room, me.account.name, f.value(2), f.value(3),
                                             QDateTime::currentDateTimeUtc());
            ToRoom(me.room, nullptr, QStringLiteral("BOARDMESSAGE^") + post);
        } else if (word == QLatin1String("SHRED")) {
            if (!moderation_->HasRight(me.account.id, QStringLiteral("SHRED"))) {
                Note(QStringLiteral("SHRED without the right from ") + QString::number(me.account.id));
                return;
            }
            if (board_.Shred(me.room, f.value(2))) ToRoom(me.room, nullptr, QStringLiteral("SHRED^") + FieldText(f.value(2)));
        } else if (challenges_.Handle(me.account.id, f)) {
        } else {
            moderation_->Handle(connection, me.account, me.room, f);
        }
    }

private:
    struct Member {
        Account account;
        int room = 0;
        QString version;
        int level = 0;
        int status = 0;
        QString statusText;
        QDateTime signedIn;
        quint64 signIn = 0;  // which sign-in of the service this is
    };
    struct Recent {
        int32_t id;
        QString name;
        QString time;
    };

    // The name of a message language's code from the room's list (the
    // code itself when the list has no such language).
    static QString LanguageName(const QString& code) {
        for (const QString& item : kLanguageList.split(QLatin1Char(','))) {
            const QStringList f = item.split(QLatin1Char('|'));
            if (f.size() == 3 && f[1].compare(code, Qt::CaseInsensitive) == 0) return f[2];
        }
        return code;
    }

    // The recorded results, read as they stand now.
    ResultTable Results() const { return ResultTable::Load(Context().dataFolder + QStringLiteral("results.txt")); }

    // The player's line of 27 fields as the lobby reads it; the rating is the
    // account's ranking points (within the 16 bits the lobby reads).
    QString PlayerLine(const Member& m, const ResultTable& results) const {
        QStringList f(kPlayerFields + 1);
        f[1] = QStringLiteral("PLAYER");
        f[2] = m.account.name;
        f[5] = QStringLiteral("0");
        f[6] = m.signedIn.toString(Qt::ISODate);
        for (int i = 7; i <= 11; ++i) f[i] = QStringLiteral("0");
        f[14] = PublicPlayerKey(Context().dataFolder, m.account.key);
        f[15] = m.version;
        f[17] = QString::number(std::clamp(results.Points(m.account.id), -32768, 32767));
        f[20] = m.account.country;
        f[21] = LanguageName(m.account.language);
        f[23] = QString::number(m.status);
        f[24] = QString::number(m.account.id);
        f[25] = QString::number(m.level);
        f[26] = m.account.language;
        return f.mid(1).join(QLatin1Char('^'));
    }

    // A message to every player of room except one.
    void ToRoom(int room, QTcpSocket* except, const QString& message) {
        for (auto it = members_.cbegin(); it != members_.cend(); ++it)
            if (it.value().room == room && it.key() != except) Deliver(it.key(), Wire({message}));
    }

    void Left(QTcpSocket* connection) {
        const auto it = members_.constFind(connection);
        if (it == members_.cend()) return;
        const Member m = it.value();
        members_.remove(connection);
        ToRoom(m.room, nullptr, QStringLiteral("PLAYERLEFT^%1").arg(m.account.id));
        challenges_.Left(m.account.id, m.account.name);
        GamesEndedBy(m.account.id);
    }

    // A game runs on while one of its players still shows Playing: the two
    // programs tell the room of a frame's end one after the other, and the
    // first may challenge the second to a new game before the second has.
    // The game ends with the second's status, or when either leaves.
    bool OpponentStillPlaying(int32_t player) const {
        for (const int32_t other : RunningGames().OpponentsOf(player)) {
            const ChallengePlayer them = challenges_.playerOf(other);
            if (them.connection && them.status == kStatusPlaying) return true;
        }
        return false;
    }

    void GamesEndedBy(int32_t player) {
        for (int room : RunningGames().EndedBy(player))
            ToRoom(room, nullptr, QStringLiteral("LIVESCORES^") + RunningGames().Page(room));
    }

    QString Scramble(const QString& text) const { return ScrambleText(text, key_); }

    // Sends bytes to a member; one that leaves more than kMostUnsentBytes
    // unread is dropped (closed once the current work is done).
    void Deliver(QTcpSocket* to, const QByteArray& bytes) {
        if (dropping_.contains(to)) return;
        to->write(bytes);
        if (to->bytesToWrite() <= kMostUnsentBytes) return;
        dropping_.insert(to);
        Note(Source(to) + QStringLiteral(" left more than %1 bytes unread: dropped").arg(kMostUnsentBytes));
        QPointer<QTcpSocket> later(to);
        QTimer::singleShot(0, this, [later] {
            if (later) later->abort();
        });
    }

    // The messages (without their "]"), each closed and scrambled on its own.
    QByteArray Wire(const QStringList& messages) const {
        QByteArray bytes;
        for (const QString& m : messages) bytes += Utf16LeBytes(Scramble(m + QLatin1Char(']')));
        return bytes;
    }

    static void Note(const QString& text) {
        std::fprintf(stderr, "room: %s\n", qPrintable(text));
        std::fflush(stderr);
    }

    void SignIn(QTcpSocket* connection, const QStringList& f) {
        const std::optional<Account> account = accounts_.ForGuid(f.value(kIdentityField), connection->peerAddress());
        if (!account) {
            Note(Source(connection) + QStringLiteral(" signed in without an identity: closed"));
            connection->abort();
            return;
        }
        QStringList grants;
        QString refusal;
        if (!moderation_->SignIn(*account, grants, refusal)) {
            Note(Source(connection) + QStringLiteral(" is banned: closed"));
            Deliver(connection, Wire({refusal}));
            connection->disconnectFromHost();
            return;
        }
        // One connection per player: the newer one wins.
        for (auto it = members_.begin(); it != members_.end(); ++it) {
            if (it.value().account.id == account->id && it.key() != connection) {
                QPointer<QTcpSocket> old = it.key();
                members_.erase(it);
                if (old) old->disconnectFromHost();
                break;
            }
        }
        const double id = std::round(LeadingNumber(f.value(kRoomField)));
        const int room = std::abs(id) < 1e9 ? static_cast<int>(id) : 0;
        Member& m = members_[connection];
        m.account = *account;
        m.room = room;
        m.version = f.value(kVersionField);
        m.level = f.value(kLevelField).toInt();
        m.signedIn = QDateTime::currentDateTimeUtc();
        m.signIn = ++signIns_;
        QList<Recent>& recent = recent_[room];
        recent.append({account->id, account->name, m.signedIn.toString(Qt::ISODate)});
        while (recent.size() > kRecentSignIns) recent.removeFirst();
        // A connection signs in once (a second INTRODUCE on it is another word).
        connect(connection, &QTcpSocket::disconnected, this, [this, connection] { Left(connection); });
        connect(connection, &QObject::destroyed, this, [this, connection] {
            members_.remove(connection);
            dropping_.remove(connection);
        });
        const QString roomName = RoomName(rooms_, room);
        QString address = connection->peerAddress().toString();
        bool v4 = false;
        const quint32 a4 = connection->peerAddress().toIPv4Address(&v4);
        if (v4) address = QHostAddress(a4).toString();
        Deliver(connection, Wire({
            QStringList{"YOURID", QString::number(account->id), account->name, account->language, kLanguageList,
                        account->country}
                .join(QLatin1Char('^')),
            QStringList{"DRESS", QString::number(kWindowColour), QString::number(kGridColour), roomName, kFont,
                        QString::number(kFontSize)}
                .join(QLatin1Char('^')),
            QStringLiteral("YOURIP^") + address,
            QStringLiteral("NOTICEBOARD^") + board_.Board(room, roomName),
            QStringLiteral("LIVESCORES^") + RunningGames().Page(room),
        }));
        Deliver(connection, Wire(grants));
        ToRoom(room, connection, PlayerLine(m, Results()));
    }

    bool Moderation(const QCommandLineParser& p, QString& error) {
        bool beansOk = true, checkOk = true;
        const int beans = p.isSet(QStringLiteral("room-beans")) ? p.value(QStringLiteral("room-beans")).toInt(&beansOk)
                                                                : RoomModeration::kDefaultStartBeans;
        const int32_t check = p.isSet(QStringLiteral("room-pay-check"))
                                  ? p.value(QStringLiteral("room-pay-check")).toInt(&checkOk)
                                  : kPayCheckMultiplier;
        if (!beansOk || !checkOk || beans < 0) {
            error = QStringLiteral("--room-beans and --room-pay-check take whole numbers");
            return false;
        }
        RoomPlace place;
        place.connectionOf = [this](int32_t id, int* room) -> QTcpSocket* {
            for (auto it = members_.cbegin(); it != members_.cend(); ++it) {
                if (it.value().account.id != id) continue;
                if (room) *room = it.value().room;
                return it.key();
            }
            return nullptr;
        };
        place.send = [this](QTcpSocket* to, const QStringList& messages) { Deliver(to, Wire(messages)); };
        place.toEveryone = [this](const QString& message) {
            for (auto it = members_.cbegin(); it != members_.cend(); ++it) Deliver(it.key(), Wire({message}));
        };
        moderation_ = std::make_unique<RoomModeration>(Context().dataFolder, beans, check, std::move(place));
        return true;
    }

    void Challenges() {
        challenges_.playerOf = [this](int32_t id) {
            ChallengePlayer p;
            for (auto it = members_.cbegin(); it != members_.cend(); ++it) {
                const Member& m = it.value();
                if (m.account.id != id) continue;
                p = {it.key(), m.room, m.status, m.account.name, m.account.country, m.account.language};
                break;
            }
            return p;
        };
        challenges_.send = [this](QTcpSocket* to, const QStringList& messages) { Deliver(to, Wire(messages)); };
        challenges_.playingTogether = [](int32_t a, int32_t b) { return RunningGames().Between(a, b); };
        challenges_.paired = [this](int room, int32_t challenger, int32_t acceptor) {
            const int32_t game = RunningGames().Paired(room, challenger, challenges_.playerOf(challenger).name, acceptor,
                                                       challenges_.playerOf(acceptor).name);
            ToRoom(room, nullptr, QStringLiteral("LIVESCORES^") + RunningGames().Page(room));
            return game;
        };
    }

    Accounts accounts_;
    RoomBoard board_;
    RoomChallenges challenges_;
    std::unique_ptr<RoomModeration> moderation_;
    std::u16string key_;
    QMap<int, QString> rooms_;
    QHash<QTcpSocket*, Member> members_;
    QHash<int, QList<Recent>> recent_;
    quint64 signIns_ = 0;
    QSet<QTcpSocket*> dropping_;
};

const ServiceRegistration kRoomRegistration{
    "room", 8002, [](const ServiceContext& c) { return std::make_unique<RoomService>(c); },
    {QCommandLineOption(QStringLiteral("room-key"), QStringLiteral("The room's 26-character message key."),
                        QStringLiteral("key")),
     QCommandLineOption(QStringLiteral("room-name"), QStringLiteral("A room, ID=NAME (repeatable; default 1=Main Room)."),
                        QStringLiteral("room")),
     QCommandLineOption(QStringLiteral("room-beans"), QStringLiteral("A new player's bean balance (default 100)."),
                        QStringLiteral("beans")),
     QCommandLineOption(QStringLiteral("room-pay-check"), QStringLiteral("The payments' check multiplier."),
                        QStringLiteral("number"))}};

}  // namespace
