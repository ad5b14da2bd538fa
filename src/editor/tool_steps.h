#pragma once
// The steps of the editor's tools. A tool is a chain of interaction modes;
// each left press in a 3D view runs the current mode's step: it reads the
// pointer's points (MousePoint where the pointer meets the grid, PickPoint
// the highlit vertex or else that point, PickPointOnGrid the foot on the
// grid plane), the wheel height and the scene's highlight, fills a tool
// record or calls one scene operation, and enters the next mode.
//
// The tool records live here for the whole run and keep their values after
// a tool ends; the next use of a tool overwrites them field by field.
//
// A step that cannot go on reports why and keeps its mode: a missing
// highlight beeps, says so in the help line or in a message box; a whole
// number typed where one is needed (the sides of a revolution, the count of
// an arc repeat) that is empty, not a number or past 16 bits, a revolution
// of 0 sides, and a step that would divide by a zero length are reported
// (shown) and build nothing.
#include <array>
#include <cstdint>

#include "editor/selection_moves.h"
#include "foundation/vector_math.h"
#include "scene/sweeps.h"

class clsscene;
class EditorWindow;

// A profile path longer than this is no profile.
constexpr int16_t kLongestProfile = 50;

struct ToolRecords {
    std::array<Vec3, 4> GridPoints{};  // 1 to 3
    ExtrusionSpec ExtrudeParams;
    RevolutionSpec RevolveParams;
    LineRepeat LineRepeatParams;
    // The rotate tool keeps its first axis point in centre.
    ArcRepeat ArcRepeatParams;
    AlignPairs Align;
    // start: the pocket's centre, end: the point on its rim.
    Segment PocketPoints;
    std::array<int16_t, 4> FlattenVerts{};  // 1 origin, 2 up, 3 third
    int16_t PocketCentreVertex = 0;
};
ToolRecords& EditorTools();

// The step of mode for a left press with the modifier keys Shift (1 Shift,
// 2 Ctrl, 4 Alt). Modes that are no tool's step do nothing. Faults are
// reported (shown) as "<description> at <line> in processleftmousedown".
void EditorToolStep(EditorWindow& window, clsscene& scene, int32_t mode, int16_t Shift);
