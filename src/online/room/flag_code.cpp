/*
 * Returns a flag code unchanged, or empty at the first character not allowed.
 */
#include "online/room/flag_code.h"

QString FlagCode(const QString& code) {
    for (const QChar c : code) {
        // isLetterOrNumber alone would accept "é", hence the limit of 128.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_')) return QString();
    }
    return code;
}
