#pragma once
// The country code of a player (the room's PLAYER and YOURID lines, a
// challenge) names a flag picture.
#include <QString>

// A flag's code from outside names a picture only as a bare name of
// letters, digits, "-" and "_"; anything else gives "".
QString FlagCode(const QString& code);
