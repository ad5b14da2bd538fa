#pragma once
// An element's style attribute as declarations: "color: #FF0000;
// direction: rtl" <-> {color, #FF0000}, {direction, rtl}. Names are kept in
// small letters, values as written (trimmed).
#include <QString>
#include <vector>

namespace platform {

struct StyleDeclaration {
    QString name;
    QString value;
};

// Declarations without a name or a value are skipped.
std::vector<StyleDeclaration> ParseStyle(const QString& style);
// "name: value; name: value".
QString WriteStyle(const std::vector<StyleDeclaration>& declarations);

}  // namespace platform
