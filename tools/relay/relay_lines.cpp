/*
 * Turns one datagram's text into a RelayLine by testing its opening, and for some forms its end,
 * in a fixed order. The game form is tried last, as it has no opening word. Text that fits no form
 * keeps the kind Unknown, and nothing here checks whether the sender may use the numbers it gives.
 */
#include "relay_lines.h"

#include <QStringList>
#include <cmath>

#include "protocol/leading_number.h"

namespace {

// A whole number from the start of text; 0 for anything that is not one or
// lies outside the 32-bit range (indexes and ids of the program are Longs).
qint64 Number(const QString& text) {
    const double v = LeadingNumber(text);
    // Tested before the cast, since converting a double that does not fit is undefined. 3000000000
    // reads as 0.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
    return static_cast<qint64>(v);
}

QString Field(const QStringList& f, qsizetype i) { return i < f.size() ? f[i] : QString(); }

bool AllDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s) {
        // isDigit also accepts the digits of other scripts, so these are shut out by code.
        if (!c.isDigit() || c.unicode() > 127) return false;
    }
    return true;
}

}  // namespace

RelayLine ReadRelayLine(const QString& text) {
    RelayLine r;
    using K = RelayLine::Kind;
    const QStringList f = text.split('^');
    if (text.startsWith(QLatin1String("ID^"))) {
        r.kind = K::SignOn;
        r.user = Number(Field(f, 1));
        r.name = Field(f, 2);
    } else if (text.startsWith(QLatin1String("CONNECT^"))) {
        r.kind = K::Connect;
        r.user = Number(Field(f, 1));
        r.otherUser = Number(Field(f, 2));
    } else if (text.startsWith(QLatin1String("GETINDEX^"))) {
        r.kind = K::GetIndex;
        r.index = Number(Field(f, 1));
        r.otherUser = Number(Field(f, 2));
    } else if (text.startsWith(QLatin1String("WATCH^"))) {
        r.kind = K::Watch;
        r.user = Number(Field(f, 1));
        r.otherUser = Number(Field(f, 2));
        r.index = Number(Field(f, 3));
        r.gameId = Number(Field(f, 4));
    } else if (text.startsWith(QLatin1String("UNWATCH^"))) {
        r.kind = K::Unwatch;
        r.index = Number(Field(f, 1));
    } else if (text.startsWith(QLatin1String("FETCH^"))) {
        r.kind = K::Fetch;
        r.gameId = Number(Field(f, 1));
        r.index = Number(Field(f, 2));
    } else if (text.startsWith(QLatin1String("WHO^"))) {
        r.kind = K::Who;
    } else if (text.startsWith(QLatin1String("SAY"))) {
        r.kind = K::Say;
    } else if (text.startsWith(QLatin1String("ACKDG"))) {
        const qsizetype hash = text.indexOf('#');
        // Without a trailer there is no receiver, so the line stays Unknown.
        if (hash < 0) return r;
        r.kind = K::Ack;
        r.to = Number(text.mid(hash + 1));
    } else if (text == QLatin1String("]")) {
        // The index stays 0, which tells the server to find the sender by address.
        r.kind = K::KeepAlive;
    } else if (text.startsWith(']') && AllDigits(QStringView(text).mid(1))) {
        r.kind = K::KeepAlive;
        r.index = Number(text.mid(1));
    } else if (text.endsWith(']') && AllDigits(QStringView(text).chopped(1))) {
        r.kind = K::KeepAlive;
        r.index = Number(text.chopped(1));
    } else {
        const qsizetype colon = text.indexOf(':');
        const qsizetype hash = text.lastIndexOf('#');
        // A missing "#" gives -1 and so fails hash < colon.
        if (colon < 1 || colon > 6 || hash < colon || !AllDigits(QStringView(text).left(colon))) return r;
        r.kind = K::Game;
        r.index = Number(text.left(colon));
        // The last "#" counts because the payload may hold others. In "12:5^a#b#7.31" the index is
        // 12 and to is 7, as the cast drops a fraction.
        r.to = Number(text.mid(hash + 1));
    }
    return r;
}
