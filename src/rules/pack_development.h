#pragma once
// How far the reds have been spread from the triangle.
#include <cstdint>

struct PhysicsWorld;

// The share (0..100, to the nearest whole number, halves to the even one) of
// the reds lying farther than two ball radii from their own spot; a potted
// red, parked at its pocket, counts. Without reds: "Division by zero".
int16_t PackDeveloped(PhysicsWorld& world);
