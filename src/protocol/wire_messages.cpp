/*
 * Cuts a message at each separator into the caller's list, which grows in steps of ten.
 */
#include "protocol/wire_messages.h"

void ParseCommaList(const QString& list, QStringList& ListArray) {
    const QChar separator = list.contains(QLatin1Char('^')) ? QLatin1Char('^') : QLatin1Char(',');
    if (list.isEmpty()) return;
    qsizetype field = 0;
    qsizetype start = 0;
    for (;;) {
        ++field;
        if (field % 10 == 1) ListArray.resize(field + 10);
        const qsizetype next = list.indexOf(separator, start);
        if (next < 0) {
            // A closing separator yields an empty last field: "A^" gives "A" and then an empty
            // text.
            ListArray[field] = list.mid(start);
            return;
        }
        ListArray[field] = list.mid(start, next - start);
        start = next + 1;
    }
}
