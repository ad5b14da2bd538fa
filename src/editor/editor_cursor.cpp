/*
 * Draws the editor's pointer marks as separate lines: the pointer's height line, a cross parallel
 * to the grid, and a drop line for a highlighted vertex. It only reads the grid and the scene.
 */
#include "editor/editor_cursor.h"

#include "engine/cls_grid.h"
#include "engine/collision_debug.h"
#include "platform/gfx/d3dx_math.h"
#include "scene/scene_arrays.h"
#include "scene/scene_record.h"

void DrawEditcursor(ClsD3dEngine& engine, const ClsGrid& grid, const Vec3& MousePoint, const Vec3& PickPointOnGrid,
                    const SceneRecord* scene) {
    DrawEditCursorLine(engine, MousePoint, PickPointOnGrid, kCursorRed, kCursorRed);

    const float h = grid.Minor / 2;
    Vec3 a, b;
    // Transformed as directions, so the grid's origin is not added. With Minor 0.1 each arm is
    // 0.05 long and the cross spans 0.1.
    D3DXVec3TransformNormal(a, Vec3{h, 0, 0}, grid.GridToWorldMatrix());
    D3DXVec3TransformNormal(b, Vec3{0, h, 0}, grid.GridToWorldMatrix());
    DrawEditCursorLine(engine, Vec3Sub(MousePoint, a), Vec3Add(MousePoint, a), kCursorWhite, kCursorWhite);
    DrawEditCursorLine(engine, Vec3Sub(MousePoint, b), Vec3Add(MousePoint, b), kCursorWhite, kCursorWhite);

    // Vertex index 0 stands for no highlight.
    if (scene && scene->Highlight.vertex != 0) {
        const Vec3 vertex = At(scene->Vertices, scene->Highlight.vertex).Position;
        DrawEditCursorLine(engine, vertex, grid.ProjectOntoGrid(vertex), kCursorRed, kCursorFadedRed);
    }
}
