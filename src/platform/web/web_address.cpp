/*
 * Cuts addresses apart and joins them purely by character positions, so nothing is decoded or
 * normalized on the way. SchemeLength, PathStart and PathEnd give the borders between scheme,
 * authority, path and the rest, and the public functions slice the text at them. ResolveAddress
 * tries the special forms of a link first and treats what is left as a path.
 */
#include "platform/web/web_address.h"

#include <QStringList>

namespace platform {

namespace {

// Length of the scheme before ':' (0 when none).
qsizetype SchemeLength(const QString& a) {
    if (a.isEmpty() || !(a[0].isLetter() && a[0].unicode() < 128)) return 0;
    qsizetype i = 1;
    while (i < a.size() && a[i].unicode() < 128 &&
           (a[i].isLetterOrNumber() || a[i] == QLatin1Char('+') || a[i] == QLatin1Char('-') || a[i] == QLatin1Char('.')))
        ++i;
    return i < a.size() && a[i] == QLatin1Char(':') ? i : 0;
}

// Where the path starts after "scheme://authority" (or after "scheme:").
qsizetype PathStart(const QString& a) {
    const qsizetype s = SchemeLength(a);
    qsizetype i = s ? s + 1 : 0;
    if (a.mid(i, 2) == QLatin1String("//")) {
        i += 2;
        while (i < a.size() && a[i] != QLatin1Char('/') && a[i] != QLatin1Char('?') && a[i] != QLatin1Char('#')) ++i;
    }
    return i;
}

// Where the query or fragment starts (the address's end when neither).
qsizetype PathEnd(const QString& a, qsizetype from) {
    for (qsizetype i = from; i < a.size(); ++i)
        if (a[i] == QLatin1Char('?') || a[i] == QLatin1Char('#')) return i;
    return a.size();
}

QString RemoveDotSegments(const QString& path) {
    const QStringList in = path.split(QLatin1Char('/'));
    QStringList out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QString& seg = in[i];
        const bool last = i + 1 == in.size();
        if (seg == QLatin1String(".")) {
            if (last) out << QString();
        } else if (seg == QLatin1String("..")) {
            // The first entry is the empty piece before the leading slash and must stay, so ".."
            // cannot climb above the root: "/../a" gives "/a".
            if (out.size() > 1) out.removeLast();
            // A closing dot segment leaves a slash at the end: "/a/b/.." becomes "/a/".
            if (last) out << QString();
        } else {
            out << seg;
        }
    }
    return out.join(QLatin1Char('/'));
}

}  // namespace

QString AddressScheme(const QString& address) { return address.left(SchemeLength(address)).toLower(); }

QString AddressHost(const QString& address) {
    const qsizetype s = SchemeLength(address);
    if (!s || address.mid(s + 1, 2) != QLatin1String("//")) return QString();
    const qsizetype from = s + 3;
    QString authority = address.mid(from, PathStart(address) - from);
    // User data before the last "@" is no part of the host: "u@Host:80" gives "host".
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) authority = authority.mid(at + 1);
    // A bracketed IPv6 host holds colons itself, so it is cut at "]" before the port is looked
    // for. Without a "]" the result is empty.
    if (authority.startsWith(QLatin1Char('['))) return authority.left(authority.indexOf(QLatin1Char(']')) + 1).toLower();
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    return (colon >= 0 ? authority.left(colon) : authority).toLower();
}

QString ResolveAddress(const QString& base, const QString& link) {
    if (SchemeLength(link) || base.isEmpty()) return link;
    const qsizetype bs = SchemeLength(base);
    if (link.startsWith(QLatin1String("//"))) return base.left(bs + 1) + link;
    const qsizetype pathStart = PathStart(base);
    const qsizetype pathEnd = PathEnd(base, pathStart);
    if (link.isEmpty()) {
        const qsizetype hash = base.indexOf(QLatin1Char('#'));
        return hash < 0 ? base : base.left(hash);
    }
    if (link.startsWith(QLatin1Char('#'))) {
        const qsizetype hash = base.indexOf(QLatin1Char('#'));
        return (hash < 0 ? base : base.left(hash)) + link;
    }
    if (link.startsWith(QLatin1Char('?'))) return base.left(pathEnd) + link;
    const qsizetype linkEnd = PathEnd(link, 0);
    QString path;
    if (link.startsWith(QLatin1Char('/'))) {
        path = link.left(linkEnd);
    } else {
        const QString basePath = base.mid(pathStart, pathEnd - pathStart);
        const qsizetype slash = basePath.lastIndexOf(QLatin1Char('/'));
        path = (slash < 0 ? QStringLiteral("/") : basePath.left(slash + 1)) + link.left(linkEnd);
    }
    return base.left(pathStart) + RemoveDotSegments(path) + link.mid(linkEnd);
}

}  // namespace platform
