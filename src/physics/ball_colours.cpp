/*
 * Serves the ball colours through one swappable table pointer.
 */
#include "physics/ball_colours.h"

namespace {

BallColourTable g_builtin{};
// Never null, so BallColours dereferences it unchecked.
BallColourTable* g_colours = &g_builtin;

}  // namespace

BallColourTable& BallColours() { return *g_colours; }

void InstallBallColours(BallColourTable* colours) { g_colours = colours ? colours : &g_builtin; }
