#pragma once
// Numbers read out of a message's fields, as the room's words and the game
// server's and result server's replies read them: to the nearest whole
// number and kept in the range of the field's type.
#include <QString>

constexpr double kLongMin = -2147483648.0, kLongMax = 2147483647.0;
constexpr double kIntMin = -32768.0, kIntMax = 32767.0;

// A strict number: the whole text (blanks around it allowed) a decimal
// number, else 13 "Type mismatch"; to the nearest whole number, 6
// "Overflow" outside [lo, hi].
double Strict(const QString& text, double lo, double hi);
// A lenient number: the text's leading number (0 when none), to the nearest
// whole number, 6 "Overflow" outside [lo, hi].
double Lenient(const QString& text, double lo, double hi);
