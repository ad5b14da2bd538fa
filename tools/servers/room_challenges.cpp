/*
 * Passes challenges and their answers between two players of a room. Handle records a challenge in
 * pending_ under the challenged player's id, and a decline, withdrawal or acceptance must match
 * that entry before it is removed and passed on. Left settles the entries of a player who goes.
 * Connections, messages and game ids come through the callbacks, of which playerOf, send and
 * paired must be set before use.
 */
#include "room_challenges.h"

namespace {

constexpr int kNoReason = 6;

int32_t Id(const QString& field) { return field.trimmed().toInt(); }

// Type 4 gives "2" and type 5 gives "3"; any other type, an unreadable one included, gives "1".
QString Family(const QString& type) {
    const int t = type.trimmed().toInt();
    return t == 4 ? QStringLiteral("2") : t == 5 ? QStringLiteral("3") : QStringLiteral("1");
}

}  // namespace

bool RoomChallenges::Handle(int32_t id, const QStringList& f) {
    const QString word = f.value(1);
    const ChallengePlayer me = playerOf(id);
    if (word == QLatin1String("CHALLENGE")) {
        const int32_t to = Id(f.value(2));
        const ChallengePlayer them = playerOf(to);
        // A player with another status is still free for the one they are playing, which lets the
        // two start a new game.
        const bool free = them.status == 0 || (playingTogether && playingTogether(id, to));
        if (!them.connection || them.room != me.room || !free || to == id) {
            send(me.connection, {QStringLiteral("CHALLENGEDECLINED^No reason^%1^%2").arg(to).arg(kNoReason)});
            return true;
        }
        // Drops the sender's earlier challenge, so a challenger has one entry at most: after
        // challenging 7 and then 9, only 9's entry is left.
        for (auto it = pending_.begin(); it != pending_.end();) it = it.value() == id ? pending_.erase(it) : std::next(it);
        pending_[to] = id;
        QStringList out{QStringLiteral("CHALLENGEFROM"), QString::number(id), me.name, me.country, me.language};
        for (int i = 3; i <= 8; ++i) out << f.value(i);
        // The family goes in between reserved (field 8) and table (field 9), so the fields after
        // it sit one place further on than in a plain copy.
        out << Family(f.value(3)) << f.value(9) << f.value(10) << f.value(11);
        send(them.connection, {out.join(QLatin1Char('^'))});
        return true;
    }
    if (word == QLatin1String("CHALLENGEDECLINED")) {
        const int32_t challenger = Id(f.value(3));
        // An answer that names someone other than the pending challenger is dropped without a
        // message; true still tells the caller that the word was dealt with.
        if (pending_.value(id, 0) != challenger) return true;
        pending_.remove(id);
        const ChallengePlayer them = playerOf(challenger);
        if (them.connection)
            send(them.connection, {QStringLiteral("CHALLENGEDECLINED^%1^%2^%3").arg(f.value(2)).arg(id).arg(f.value(4))});
        return true;
    }
    if (word == QLatin1String("WITHDRAWCHALLENGE")) {
        const int32_t to = Id(f.value(3));
        // The entry is keyed by the challenged player, so the sender must be its value: a player
        // can withdraw just their own challenge.
        if (pending_.value(to, 0) != id) return true;
        pending_.remove(to);
        const ChallengePlayer them = playerOf(to);
        if (them.connection) send(them.connection, {QStringLiteral("WITHDRAWCHALLENGE^^%1").arg(to)});
        return true;
    }
    if (word == QLatin1String("CHALLENGEACCEPTED")) {
        const int32_t challenger = Id(f.value(8));
        if (pending_.value(id, 0) != challenger) return true;
        // Removed before the checks below, so one challenge cannot start two games, and an
        // acceptance that comes too late uses it up as well.
        pending_.remove(id);
        const ChallengePlayer them = playerOf(challenger);
        if (!them.connection || them.room != me.room) return true;
        // The game is made before either message goes out, because both carry its id.
        const int32_t game = paired(me.room, challenger, id);
        const QString coin = f.value(5).trimmed().toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
        send(them.connection, {QStringList{QStringLiteral("CHALLENGEACCEPTED"), f.value(2), QString::number(id), f.value(4),
                                           f.value(5), f.value(6), f.value(7), coin, f.value(9), f.value(10),
                                           QString::number(game)}
                                   .join(QLatin1Char('^'))});
        send(me.connection, {QStringLiteral("GAMEID^%1").arg(game)});
        return true;
    }
    return false;
}

// Deals with both roles: the loop withdraws challenges the player made, and the rest declines the
// one made to them.
void RoomChallenges::Left(int32_t id, const QString& name) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it.value() != id) {
            ++it;
            continue;
        }
        const ChallengePlayer them = playerOf(it.key());
        if (them.connection) send(them.connection, {QStringLiteral("WITHDRAWCHALLENGE^^%1").arg(it.key())});
        it = pending_.erase(it);
    }
    const auto it = pending_.constFind(id);
    if (it == pending_.cend()) return;
    // Copied out first, since the iterator is no longer valid after the remove.
    const int32_t challenger = it.value();
    pending_.remove(id);
    const ChallengePlayer them = playerOf(challenger);
    if (them.connection)
        send(them.connection, {QStringLiteral("CHALLENGEDECLINED^%1 left the room^%2^%3").arg(name).arg(id).arg(kNoReason)});
}
