#pragma once
// The editor's texturing of skins: nudging and scaling the selected skins'
// texture coordinates, moving or stretching one grabbed skin's coordinates
// with the mouse, and projecting a texture onto the selected skins through
// the texturing matrix that the texture tool lays out on a triangle and the
// grid.
//
// The grab copy and the texturing frame are the editor's own state, not part
// of the scene. A division by zero (a stretch factor of -1, a turn reference
// point on its centre) raises "Division by zero" (11) to the caller before
// anything changes, so no infinity reaches a coordinate.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_types.h"

class clsscene;

// The skin whose coordinates GrabTexture copied, and the copy (1..count).
struct TextureGrab {
    int16_t skin = 0;
    std::vector<Vec2> copy;
};
TextureGrab& GrabbedTexture();

// The texture tool's frame: the matrices between texture and world, the
// tool points 1 to 5, the base frame (origin O, at-point O + N, up U,
// normal N) and its look-at matrix L with its scaling.
struct TexturingFrame {
    Matrix TextureToWorld;
    Matrix WorldToTexture;
    std::array<Vec3, 6> Points{};  // 1..5
    Vec3 O, At, U, N;
    Matrix L;
};
TexturingFrame& Texturing();

// Every selected skin's coordinates + delta.
void SlideTexture(clsscene& scene, const Vec2& delta);
// Every selected skin's coordinates scaled by delta about (x, y) of the
// highlit vertex's position ((0, 0) without one).
void ScaleTexture(clsscene& scene, const Vec2& delta);

// Remembers skin si and a copy of its coordinates.
void GrabTexture(const clsscene& scene, int16_t si);
// The grabbed skin's coordinates := copy x (1 + z) + (x, y).
void MoveTexture(clsscene& scene, const Vec3& delta);
// The grabbed skin's coordinates := (u / (x + 1), v / (y + 1)) of the copy.
void StretchTexture(clsscene& scene, const Vec3& delta);

// Stage 1 lays the frame (and the grid) on the highlit skin's highlit
// triangle; stages 2 to 4 carry tool point 1 to point 2, then turn and scale
// about point 2 so that point 3 goes to point 4, then stretch by point 5's
// offset from point 4. mousez takes no part.
void MakeTexturingMatrix(const clsscene& scene, int16_t stage, float mousez);
// Every selected skin's coordinates := (x, y) of its vertices taken into
// texture space.
void ReProjectTexture(clsscene& scene);
