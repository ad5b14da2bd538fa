/*
 * Works on a copy and swaps character for character, so the length stays the same.
 */
#include "protocol/protocol_text.h"

QString EscapeProtocolText(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('^'), QLatin1Char('~'));
    escaped.replace(QLatin1Char(']'), QLatin1Char('|'));
    return escaped;
}
