#pragma once
// File-name helper shared by the table files (set file, zone file).
#include <QString>

// The text before the last "." of name, or the whole text when it has none.
inline QString StripExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}
