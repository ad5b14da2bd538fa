#pragma once
// Distances from lines that both the scene generators and the ball physics
// need. Only + - * / and sqrt, so every machine gets the same bits.
#include "foundation/vector_math.h"

// The distance of point c from the unbounded line through a and b:
// |(b - a) x (c - a)| / |b - a|. a and b must differ.
float DistFromLine(const Vec3& c, const Vec3& a, const Vec3& b);
