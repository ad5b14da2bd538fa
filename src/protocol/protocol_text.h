#pragma once
// User text inside a wire message: the two characters that frame fields
// and messages are replaced, "^" by "~" and "]" by "|".
#include <QString>

QString EscapeProtocolText(const QString& text);
