// The game service (UDP): stores the game states of ranked games, of games
// being watched and of gallery shots. Text requests are Windows-1252 without
// a closing "]", "DELETE^" comes as UTF-16LE; replies are Windows-1252.
//
//   "GGID^" seconds              ->  "GAMEID^" n, a new game id
//   "GETGALLERYID^" seconds      ->  "GALLERYID^" n, a new gallery id
//   a game state (zlib stream, id, bound, 0: game_state_datagram.h)
//                                ->  stored under its id as it came: "GOTIT^" id
//   "GETGAME^" id                ->  the stored state of id, as it came (nothing
//                                    when none is stored)
//   "GDESC^" id "^" description ... ->  appended to gallery.txt, no answer
//   "DELETE^" id "^"             ->  the state of id deleted, no answer
//
// States live in states/<id>.state of the data folder; the last ids given
// in ids.txt ("game gallery"), and which host each id went to in issued.txt
// (one "id host" line per id).
//
// Who may do what: an id issued here belongs to the host that asked for it;
// only that host may store, delete or read its state and describe its shot.
// A state of a running room game (live_games.h) may be stored or deleted
// from where either of its players is signed in, and read by anyone (its
// watchers). Any other id is refused while a room or news service runs
// beside this one (nobody could be checked without them). A host takes at
// most kIdsPerMinute ids a minute and stores at most kStatesPerHost states;
// a description keeps its first kLongestDescription characters. Each
// refusal goes to standard error (refusals.h).
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include "protocol/game_state_datagram.h"
#include "platform/system/ansi.h"
#include "host_rate.h"
#include "live_games.h"
#include "refusals.h"
#include "room_addresses.h"
#include "udp_service.h"
#include "protocol/utf16le_text.h"

namespace {

// The first ids given, above the room's game ids (ranked games' ids are
// stored in the players' settings below 2000000000).
constexpr qint64 kFirstId = kLastRoomGameId + 1;
const QByteArray kDeleteWord("D\0E\0L\0E\0T\0E\0^\0", 14);
constexpr int kIdsPerMinute = 30;
constexpr int kStatesPerHost = 64;
constexpr qsizetype kLongestDescription = 1024;
constexpr qsizetype kMostIssued = 200000;

class GameService : public UdpService {
public:
    explicit GameService(const ServiceContext& c)
        : UdpService(c), states_(c.dataFolder + QStringLiteral("states/")), rate_(kIdsPerMinute) {
        QDir().mkpath(states_);
        LoadIssued();
    }

protected:
    QString RequestText(const QByteArray& datagram) const override {
        return datagram.startsWith(kDeleteWord) ? Utf16LeText(datagram) : platform::FromAnsi(datagram);
    }
    QByteArray ReplyBytes(const QString& reply) const override { return platform::ToAnsi(reply); }

    void Handle(const QHostAddress& from, quint16 fromPort, const QByteArray& datagram) override {
        const QString text = RequestText(datagram);
        auto reply = [&](const QByteArray& bytes) { Send(from, fromPort, bytes); };
        if (text.startsWith(QLatin1String("GGID^"))) {
            if (const qint64 id = Issue(0, from)) reply(ReplyBytes(QStringLiteral("GAMEID^") + QString::number(id)));
        } else if (text.startsWith(QLatin1String("GETGALLERYID^"))) {
            if (const qint64 id = Issue(1, from)) reply(ReplyBytes(QStringLiteral("GALLERYID^") + QString::number(id)));
        } else if (text.startsWith(QLatin1String("GETGAME^"))) {
            const qint64 id = Id(text.mid(8));
            if (!MayRead(id, from)) return;
            QFile f(StateFile(id));
            if (f.open(QIODevice::ReadOnly)) reply(f.readAll());
        } else if (text.startsWith(QLatin1String("GDESC^"))) {
            const qint64 id = Id(text.mid(6).section(QLatin1Char('^'), 0, 0));
            if (!MayChange(id, from, QStringLiteral("a description"))) return;
            QFile f(Context().dataFolder + QStringLiteral("gallery.txt"));
            QString line = text.left(kLongestDescription);
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            if (f.open(QIODevice::Append)) f.write(line.toUtf8() + '\n');
        } else if (text.startsWith(QLatin1String("DELETE^"))) {
            const qint64 id = Id(text.mid(7).section(QLatin1Char('^'), 0, 0));
            if (id > 0 && MayChange(id, from, QStringLiteral("a delete"))) {
                QFile::remove(StateFile(id));
                Stored(id, from, false);
            }
        } else if (const std::optional<GameStateTrailer> state = ReadGameStateTrailer(datagram);
                   state && datagram.endsWith('\0') && state->id > 0) {
            if (!MayChange(state->id, from, QStringLiteral("a state")) || !MayStoreMore(state->id, from)) return;
            QSaveFile f(StateFile(state->id));
            if (f.open(QIODevice::WriteOnly) && f.write(datagram) == datagram.size() && f.commit()) {
                Stored(state->id, from, true);
                reply(ReplyBytes(QStringLiteral("GOTIT^") + QString::number(state->id)));
            }
        }
    }

private:
    // A positive whole number, else 0 (never a path).
    static qint64 Id(const QString& text) {
        bool ok = false;
        const qint64 id = text.trimmed().toLongLong(&ok);
        return ok && id > 0 && id <= 0x7fffffff ? id : 0;
    }
    QString StateFile(qint64 id) const { return states_ + QString::number(id) + QStringLiteral(".state"); }

    static QString HostKey(const QHostAddress& host) {
        bool v4 = false;
        const quint32 a4 = host.toIPv4Address(&v4);
        return v4 ? QHostAddress(a4).toString() : host.toString();
    }

    // A running room game's player is signed in at from.
    static bool PlayerOfLiveGame(qint64 id, const QHostAddress& from, bool& live) {
        const LiveGame* g = id <= 0x7fffffff ? RunningGames().Find(static_cast<int32_t>(id)) : nullptr;
        live = g != nullptr;
        return g && (SignedInFrom(g->player1, from) || SignedInFrom(g->player2, from));
    }

    bool MayChange(qint64 id, const QHostAddress& from, const QString& what) {
        const auto owner = issued_.constFind(id);
        QString reason;
        bool live = false;
        if (id <= 0) reason = QStringLiteral("no game id");
        else if (owner != issued_.cend()) {
            if (owner.value() == HostKey(from)) return true;
            reason = QStringLiteral("id %1 was given to another host").arg(id);
        } else if (PlayerOfLiveGame(id, from, live) || (!live && !PlayersKnown())) {
            return true;
        } else {
            reason = live ? QStringLiteral("no player of game %1 is signed in there").arg(id)
                          : QStringLiteral("id %1 was never given").arg(id);
        }
        Refused(Name(), what, from, reason);
        return false;
    }

    bool MayRead(qint64 id, const QHostAddress& from) {
        const auto owner = issued_.constFind(id);
        if (owner == issued_.cend() || owner.value() == HostKey(from)) return true;
        Refused(Name(), QStringLiteral("a read"), from, QStringLiteral("id %1 was given to another host").arg(id));
        return false;
    }

    bool MayStoreMore(qint64 id, const QHostAddress& from) {
        const QSet<qint64>& held = stored_[HostKey(from)];
        if (held.contains(id) || held.size() < kStatesPerHost) return true;
        Refused(Name(), QStringLiteral("a state"), from, QStringLiteral("it holds %1 states already").arg(kStatesPerHost));
        return false;
    }

    void Stored(qint64 id, const QHostAddress& from, bool kept) {
        QSet<qint64>& held = stored_[HostKey(from)];
        if (kept) held.insert(id);
        else held.remove(id);
    }

    void LoadIssued() {
        QFile in(Context().dataFolder + QStringLiteral("issued.txt"));
        if (!in.open(QIODevice::ReadOnly)) return;
        while (!in.atEnd() && issued_.size() < kMostIssued) {
            const QList<QByteArray> f = in.readLine(256).trimmed().split(' ');
            if (f.size() == 2 && Id(QString::fromLatin1(f[0])) > 0)
                issued_.insert(f[0].toLongLong(), QString::fromLatin1(f[1]));
        }
    }

    // A new id of kind 0 (games) or 1 (gallery) for from, stored at once;
    // 0 when the host asked too often or it cannot be stored.
    qint64 Issue(int kind, const QHostAddress& from) {
        if (!rate_.Allow(from)) {
            Refused(Name(), QStringLiteral("an id"), from, QStringLiteral("more than %1 a minute").arg(kIdsPerMinute));
            return 0;
        }
        const qint64 id = NextId(kind);
        if (id == 0) return 0;
        if (issued_.size() < kMostIssued) {
            issued_.insert(id, HostKey(from));
            QFile out(Context().dataFolder + QStringLiteral("issued.txt"));
            if (out.open(QIODevice::Append)) out.write(QByteArray::number(id) + ' ' + HostKey(from).toLatin1() + '\n');
        }
        return id;
    }

    // The next id of kind 0 (games) or 1 (gallery), stored at once; 0 when it cannot be stored.
    qint64 NextId(int kind) {
        const QString file = Context().dataFolder + QStringLiteral("ids.txt");
        QFile in(file);
        QStringList last{QString::number(kFirstId - 1), QString::number(kFirstId - 1)};
        if (in.open(QIODevice::ReadOnly)) {
            const QStringList read = QString::fromUtf8(in.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < 2 && i < read.size(); ++i) last[i] = read[i].trimmed();
        }
        const qint64 id = last[kind].toLongLong() + 1;
        last[kind] = QString::number(id);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(last.join(QLatin1Char(' ')).toUtf8() + '\n');
        return out.commit() ? id : 0;
    }

    QString states_;
    HostRate rate_;
    QHash<qint64, QString> issued_;            // id -> the host it went to
    QHash<QString, QSet<qint64>> stored_;  // host -> the states it stored
};

const ServiceRegistration kGameRegistration{"game", 2065,
                                       [](const ServiceContext& c) { return std::make_unique<GameService>(c); }};

}  // namespace
