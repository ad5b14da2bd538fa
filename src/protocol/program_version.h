#pragma once
// The program's version, compared between players before a challenge, sent
// with gallery entries and results, and shown in the window's caption. The
// build defines it once (the CMake project version, FELTMARK_VERSION), so
// the program, the servers program and the update signer agree on it.
#include <QString>

// Major, minor and revision joined by ".", plain decimal digits ("7.0.0").
QString MyVersion();

// Whether text is a version as the program writes it: three decimal numbers
// from 0 to 32767 joined by ".", without blanks, signs or leading zeros.
bool IsVersionText(const QString& text);
