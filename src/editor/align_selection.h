#pragma once
// The align tool: the selection moved, turned and scaled so that three of
// its points land on three others. The first pair moves it (A onto B); the
// second turns and scales it about B so that C lands on D; the third turns
// it about the line B to D so that E comes to lie in the half-plane of F
// (the plane through that line, on F's side). Each step is applied in place
// through TransformSelected and kept in Transform.
//
// A step that would divide by a zero length (C or D on B; E or F on the line
// B to D, or D on B) raises "Division by zero" (11) before anything moves, so
// no infinity or NaN reaches a vertex.
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_types.h"

class clsscene;

struct AlignPairs {
    Vec3 Move1, Onto1, Move2, Onto2, Move3, Onto3;  // A to F
    bool Moved = false;
    Matrix Transform;
};

// Translation by -Move1, then by +Onto1; Moved := True.
void AlignFirstPair(clsscene& scene, AlignPairs& pairs);
// About Onto1: scaling by |Onto2 - Onto1| / |Move2 - Onto1|, then the turn
// about (Move2 - Onto1) x (Onto2 - Onto1) that carries the one direction
// onto the other.
void AlignSecondPair(clsscene& scene, AlignPairs& pairs);
// About the line Onto1 to Onto2: the turn by the angle between the
// directions of Move3 and Onto3 seen along that line.
void AlignThirdPair(clsscene& scene, AlignPairs& pairs);
