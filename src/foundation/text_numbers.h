#pragma once
// Numbers turned into text the way the program has always written them.
// Reading a number back from text is LeadingNumber (protocol/leading_number.h).
#include <QString>

// The general text form of a Single: a blank (or "-" for a negative value),
// then the value to seven significant digits with trailing zeros dropped and
// no "0" before the decimal point: 62.5 -> " 62.5", 0.9 -> " .9",
// -2.5 -> "-2.5". Values from 1E+07 up and below 1E-04 are written as
// " 1.234568E+07", " 1E-05". A half in the last digit goes to the even one.
QString SingleText(float v);

// The same for a Double, with fifteen significant digits: 12345 -> " 12345".
QString DoubleText(double v);

// The value with a fixed number of decimals and at least one digit before the
// point ("0.00" style): 2.75007 -> "2.75"; a half goes to the even neighbour
// (0.125 -> "0.12").
QString FixedText(double v, int decimals);

// The shortest plain decimal text that reads back as the same Single, with a
// point and without a leading blank or an exponent: 1000 -> "1000",
// -100 -> "-100", 0.7f -> "0.7", 0.045f -> "0.045".
QString ShortestText(float v);
