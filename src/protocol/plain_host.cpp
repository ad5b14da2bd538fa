/*
 * Checks a host character by character and refuses it at the first one outside the list.
 */
#include "protocol/plain_host.h"

bool IsPlainHost(const QString& host) {
    if (host.isEmpty() || host.startsWith(QLatin1Char('-'))) return false;
    for (const QChar c : host) {
        // Explicit ranges keep out accented and other non-ASCII letters, which QChar's isLetter
        // would accept.
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('-') || c == QLatin1Char(':');
        if (!plain) return false;
    }
    return true;
}
