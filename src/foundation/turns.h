#pragma once
// The full and half turn the geometry generators and the cameras use when
// they turn a fraction of a turn into an angle. They are the program's own
// values, a little above 2 pi and pi; shapes built with them must come out the
// same on every machine and in every saved table, so nothing substitutes the
// exact constants.
constexpr double kFullTurn = 6.2831853568;
constexpr double kHalfTurn = 3.1415926784;
