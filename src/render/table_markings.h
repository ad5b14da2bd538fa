#pragma once
// The lines and spots printed on the cloth: the baulk line, and for snooker
// the D and the six colour spots, as flat ribbons textured from cells of
// "pics\words.png" 1 mm above the bed, each doubled by a one-pixel line so
// that a marking stays visible when its ribbon is thinner than a pixel.
// They are rebuilt from the table's frame and the balls' spots whenever a
// table, game or saved state is set up, and drawn in every perspective view.
#include <array>
#include <cstdint>

#include "engine/vertex_records.h"
#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsD3dEngine;

struct TableMarks {
    // Ribbons: two triangles (six vertices) per segment.
    std::array<TexVertex, 401> MarkVerts{};
    int16_t Marks = 0;
    // Lines: one pair of vertices each.
    std::array<TexVertex, 201> ThinMarkVerts{};
    int16_t Thinmarks = 0;
};

// Appends one ribbon segment from p to q, width wide across normal, with
// the texture corners uvs: A B C B D C. With continues its start corners are
// the last two vertices already in the list, so that it joins the segment
// before. Past the list's end: "Subscript out of range".
void AddMarkLine(TableMarks& marks, const Vec3& p, const Vec3& q, const std::array<Vec2, 4>& uvs,
                 float width, const Vec3& normal, bool continues);
// Appends the line from p to q with texture coordinates uvs[0] and uvs[2].
void AddThinMarks(TableMarks& marks, const Vec3& p, const Vec3& q, const std::array<Vec2, 4>& uvs);

// Rebuilds both lists for the current table frame (InPlay), the balls'
// spots (Table) and the referee's reds: the baulk line in every game; the
// spots and the D only when gametype and the game in play are both snooker.
void MakeTableMarks(TableMarks& marks, int32_t gametype, float width);

// Draws the ribbons, then the lines with cam's near and far planes moved by
// +0.0001 (and moved back after), so that the lines win against the ribbons
// and the cloth. The planes move even when there is nothing to draw.
void DrawTableMarks(ClsD3dEngine& engine, const TableMarks& marks, ClsCamera& cam);
