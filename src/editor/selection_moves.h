#pragma once
// The editor's moves, copies and reshapes of the selection, built on
// TransformSelected, and the grid laid along scene geometry: turning the
// selection about an axis, dragging it, repeating it along a line or round
// an arc, thickening skins into solids, flattening near-zero heights,
// projecting onto the grid, aligning the grid, aligning the selection by
// three pairs of points, and the strip and fan tools' flat texture
// coordinates.
#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_types.h"

class clsscene;

// Turns the selection in place by angle (radians) about the line from centre
// towards axisEnd. With axisEnd on centre there is no axis: nothing changes.
void RotateSelected(clsscene& scene, const Vec3& centre, const Vec3& axisEnd, float angle);

// The positions a drag starts from, one per vertex and light (1..count) at
// the last StoreDragStart.
struct DragStart {
    std::vector<Vec3> Vertices;
    std::vector<Vec3> Lights;
};
DragStart& TheDragStart();

// Remembers every vertex's and every light's position.
void StoreDragStart(const clsscene& scene);
// Every selected vertex and light := its drag start + offset. An item made
// after StoreDragStart has no start: "Subscript out of range" is raised to
// the caller, with the items before it already moved.
void DragSelected(clsscene& scene, const Vec3& offset);

// Copies of the selection at start-relative offsets d, 2d, ... count x d,
// d = end - start; a count of 0 or less makes none.
struct LineRepeat {
    Vec3 start;
    Vec3 end;
    int16_t count = 0;
};
void RepeatInLine(clsscene& scene, const LineRepeat& request);

// count copies of the selection turned about the line through centre along
// the grid normal, in equal steps, the last by the angle AngleBetween gives
// from the direction of from to that of to (always a positive turn about the
// normal).
struct ArcRepeat {
    Vec3 centre;
    Vec3 from;
    Vec3 to;
    int16_t count = 0;
};
void RepeatInArc(clsscene& scene, const ArcRepeat& request);

// Thickens every selected skin by h along world z: an undo snapshot first;
// a raised copy (welded within 1 mm), a wall strip round the outline, then
// the selected skins turned to face the other way. New skins are unselected
// and belong to no object.
void RaiseSelected(clsscene& scene, float h);

// Every vertex whose z lies strictly within 1 mm of 0 gets z := 0; an OK box
// says how many ("Flattened " & n).
void snapflat(clsscene& scene);

// The grid through origin, with its y axis towards yPoint and its normal
// along (yPoint - origin) x (planePoint - origin); spacings kept. Points
// that coincide or lie on one line give no plane: the grid stays.
void AlignGridToPoints(const Vec3& origin, const Vec3& yPoint, const Vec3& planePoint);
// The grid laid on the highlit triangle: its origin the triangle's first
// vertex (in the skin's list), y along the next, the normal that of the
// skin's first triangle. Nothing without a highlit skin and triangle.
void AlignGridHighlitTriangle(const clsscene& scene);

// Appends vertex vi to the last skin with the texture coordinate that maps a
// width x height table centred on the origin onto 0..1, normal (0, 0, 1).
void ContinueSkinFlat(clsscene& scene, int16_t vi);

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
