#pragma once
// The number a text starts with, read the way the program's number fields
// have always been read: blanks, tabs and line feeds are skipped wherever they
// stand, then an optional sign, digits with an optional decimal point and an
// optional exponent (E or D); reading stops at the first other character.
// A text without such a start reads as 0. Decimal numbers only.
#include <QString>

double LeadingNumber(const QString& text);
