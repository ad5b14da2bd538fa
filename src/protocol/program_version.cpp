/*
 * Gives the version compiled into the program and checks the form of a version text part by part.
 */
#include "protocol/program_version.h"

#include <QStringList>

#ifndef FELTMARK_VERSION
#error "FELTMARK_VERSION comes from the CMake project version"
#endif

QString MyVersion() { return QStringLiteral(FELTMARK_VERSION); }

bool IsVersionText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3) return false;
    for (const QString& p : parts) {
        // At most five digits keeps toInt far from overflow; "0" passes, "07" does not.
        if (p.isEmpty() || p.size() > 5 || (p.size() > 1 && p.startsWith(QLatin1Char('0')))) return false;
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        }
        if (p.toInt() > 32767) return false;
    }
    return true;
}
