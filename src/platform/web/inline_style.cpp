/*
 * Splits a style text into an ordered list of declarations and joins such a list again; a repeated
 * name stays in the list as often as it was written.
 */
#include "platform/web/inline_style.h"

#include <QStringList>

namespace platform {

std::vector<StyleDeclaration> ParseStyle(const QString& style) {
    std::vector<StyleDeclaration> out;
    for (const QString& part : style.split(QLatin1Char(';'))) {
        // The first colon ends the name, so "a: b:c" gives the value "b:c".
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString name = part.left(colon).trimmed().toLower();
        const QString value = part.mid(colon + 1).trimmed();
        if (name.isEmpty() || value.isEmpty()) continue;
        out.push_back({name, value});
    }
    return out;
}

QString WriteStyle(const std::vector<StyleDeclaration>& declarations) {
    QStringList parts;
    for (const StyleDeclaration& d : declarations) parts << d.name + QStringLiteral(": ") + d.value;
    return parts.join(QStringLiteral("; "));
}

}  // namespace platform
