#pragma once
// The editor cursor, drawn in every 3D view while design mode is on, after
// the grid and with the view's camera applied: a line linking the pointer's
// point with its foot on the grid (where the last press put it), a white
// cross one minor step across lying in the grid plane, and a drop line from
// the highlighted vertex down to the grid, so that positions can be judged
// in depth. Each line goes through DrawEditCursorLine, unlit.
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsD3dEngine;
class ClsGrid;
struct SceneRecord;

constexpr int32_t kCursorRed = static_cast<int32_t>(0xFFFF0000);
constexpr int32_t kCursorWhite = static_cast<int32_t>(0xFFFFFFFF);
constexpr int32_t kCursorFadedRed = static_cast<int32_t>(0x80FF0000);

// MousePoint and PickPointOnGrid: the pointer's points; scene: the scene
// whose highlighted vertex gets the drop line (nullptr: none).
void DrawEditcursor(ClsD3dEngine& engine, const ClsGrid& grid, const Vec3& MousePoint, const Vec3& PickPointOnGrid,
                    const SceneRecord* scene);
