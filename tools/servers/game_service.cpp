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
// in ids.txt ("game gallery").
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "online/link/game_state_datagram.h"
#include "online/link/news_socket.h"
#include "platform/system/ansi.h"
#include "udp_service.h"

namespace {

// The first ids given (ranked games' ids are stored in the players' settings
// below 2000000000).
constexpr qint64 kFirstId = 1000;
const QByteArray kDeleteWord("D\0E\0L\0E\0T\0E\0^\0", 14);

class GameService : public UdpService {
public:
    explicit GameService(const ServiceContext& c) : UdpService(c), states_(c.dataFolder + QStringLiteral("states/")) {
        QDir().mkpath(states_);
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
            if (const qint64 id = NextId(0)) reply(ReplyBytes(QStringLiteral("GAMEID^") + QString::number(id)));
        } else if (text.startsWith(QLatin1String("GETGALLERYID^"))) {
            if (const qint64 id = NextId(1)) reply(ReplyBytes(QStringLiteral("GALLERYID^") + QString::number(id)));
        } else if (text.startsWith(QLatin1String("GETGAME^"))) {
            QFile f(StateFile(Id(text.mid(8))));
            if (f.open(QIODevice::ReadOnly)) reply(f.readAll());
        } else if (text.startsWith(QLatin1String("GDESC^"))) {
            QFile f(Context().dataFolder + QStringLiteral("gallery.txt"));
            QString line = text;
            line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            if (f.open(QIODevice::Append)) f.write(line.toUtf8() + '\n');
        } else if (text.startsWith(QLatin1String("DELETE^"))) {
            const qint64 id = Id(text.mid(7).section(QLatin1Char('^'), 0, 0));
            if (id > 0) QFile::remove(StateFile(id));
        } else if (const std::optional<GameStateTrailer> state = ReadGameStateTrailer(datagram);
                   state && datagram.endsWith('\0') && state->id > 0) {
            QSaveFile f(StateFile(state->id));
            if (f.open(QIODevice::WriteOnly) && f.write(datagram) == datagram.size() && f.commit())
                reply(ReplyBytes(QStringLiteral("GOTIT^") + QString::number(state->id)));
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
};

const ServiceRegistration registration{"game", 2065,
                                       [](const ServiceContext& c) { return std::make_unique<GameService>(c); }};

}  // namespace
