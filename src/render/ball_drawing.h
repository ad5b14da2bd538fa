#pragma once
// What the drawing keeps of each ball beside the simulation's record: the
// ball's cell, corner UVs and staleness key in each view's ball atlas, the
// UVs of its face in the pool-ball picture, and the reflection slot the view
// rendering gives it. Indexed by ball number like the table's balls; nothing
// of it is simulated, so a copy of the world never carries it.
#include <QString>
#include <array>
#include <cstdint>

#include "physics/table_state.h"
#include "platform/gfx/d3dx_types.h"
#include "platform/system/program_error.h"

// A ball's cell in a view's ball atlas, laid out as a viewport: texels.
struct AtlasCellRecord {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0, MaxZ = 0;
};

// Texture coordinates of a cell's corners: top-left, top-right,
// bottom-left, bottom-right.
using CornerUVs = std::array<Vec2, 4>;

// Views 0..10 have atlas cells: every view a layout can number.
constexpr int AtlasViews = 11;

struct BallDrawing {
    std::array<CornerUVs, AtlasViews> AtlasUVs{};
    CornerUVs FaceUVs{};
    // The view direction's height component when the ball's atlas picture
    // was last drawn, per view.
    std::array<float, AtlasViews> ImposterKey{};
    std::array<AtlasCellRecord, AtlasViews> AtlasCell{};
    // 0 none, else the reflection slot 1..15 the view rendering gives the
    // ball each frame.
    int16_t ReflectionSlot = 0;
};

struct BallDrawings {
    // Ball 0 is not used, as on the table.
    std::array<BallDrawing, MaxBalls + 1> Balls{};

    // Ball index (0..30); any other index raises "Subscript out of range".
    BallDrawing& Ball(int index) {
        if (index < 0 || index > MaxBalls) RaiseError(QStringLiteral("Subscript out of range"), 9);
        return Balls[static_cast<size_t>(index)];
    }
    const BallDrawing& Ball(int index) const { return const_cast<BallDrawings*>(this)->Ball(index); }
};
