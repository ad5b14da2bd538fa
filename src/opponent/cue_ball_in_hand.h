#pragma once
// The computer with the white in hand anywhere on the table (9 Ball): where
// it puts the white down, and the pot test of the white where it lies.
#include <cstdint>

struct PhysicsWorld;

// On the break the white goes beside the baulk line's centre, up to 0.25 m
// either way across the table. Otherwise a grid of ten by ten spots is
// scanned from the head end (x outer, y inner from -S) for the first spot
// that touches no ball, sees the lowest ball and has a pot on it. With no
// such spot the white takes the first spot that touches nothing and sees the
// lowest ball, else the first that touches nothing; only when every spot
// touches a ball does it stay on the last spot tried.
void AutoPlaceCueBall();

// Does the white, where it lies, have a pot on ball with a cut no thinner
// than minCos? found tells; value gets the lowest candidate's score and is
// left alone when there is none.
void ScoreCueBallSpot(PhysicsWorld& world, int16_t ball, float minCos, float& value, bool& found);
