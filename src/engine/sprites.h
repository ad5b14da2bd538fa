#pragma once
// Textured quads: balls, shadows, halos, decals, labels and object
// imposters are drawn as pictures on quads rather than as meshes. The quads
// are queued in the engine's shared arrays (TexVerts for world-space quads,
// TLTexVerts for screen-space ones) and drawn in one call per flush. Every
// vertex is opaque white: the colours come from the bound texture. The
// callers bind the texture and set the vertex format, blending, depth and
// transforms before they flush.
//
// A UV set holds four texture coordinates in the order top-left,
// top-right, bottom-left, bottom-right of the picture.
#include <array>
#include <cstdint>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsD3dEngine;

using QuadUVs = std::array<Vec2, 4>;

// Queues the quad of centre p and half-axes hr (towards the picture's left)
// and vr (upwards) as two triangles (six vertices) in TexVerts. Dropped
// silently when the queue holds 5994 vertices or more.
void billboard(ClsD3dEngine& engine, const Vec3& p, const Vec3& hr, const Vec3& vr, const QuadUVs& tc);
// The quad turned about the world vertical to face cam's eye and tilted to
// stay square to the line of sight; laid flat in x and y for an Overhead
// camera. A negative hsize mirrors the picture; the sign of vsize is ignored.
void QueCameraFacingQuad(ClsD3dEngine& engine, const Vec3& p, const ClsCamera& cam, const QuadUVs& tc,
                         float hsize, float vsize);
// A flat square of side 2.4 ball radii on the table bed (2 mm above it)
// under the ball centre p.
void QueShadowSprite(ClsD3dEngine& engine, const Vec3& p, const QuadUVs& tc, float BallRadius);
// Queues a quad of four screen-space corners p (x, y and depth z) in
// TLTexVerts, sharing BufferedVertexCount. A queue too full for six more
// vertices is drawn and emptied first (DrawTransformedTexturedTriangles),
// with the format and texture the caller has set.
void billboard2(ClsD3dEngine& engine, const std::array<Vec3, 4>& p, const QuadUVs& tc);
// Draws the TexVerts queue as a triangle list and empties it; no draw call
// when it is empty. The caller sets format 322.
void DrawBufferedTriangles(ClsD3dEngine& engine);
// Draws the TLTexVerts queue as a triangle list and empties it; a lone
// vertex is reported. The caller sets format 324 and the texture.
void DrawTransformedTexturedTriangles(ClsD3dEngine& engine);
