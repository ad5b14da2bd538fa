#pragma once
// The balls of a 3D view as camera-facing quads cut from the view's ball
// atlas ("!balls" and the view's number), farthest first so that each
// ball's soft rim blends over what lies behind, with the nomination halo;
// the soft shadow square under each ball; the scene objects drawn as
// pictures from the view's object atlas ("!imposters" and the view's
// number), flat ones as world quads and solid ones as screen quads at the
// depth of their centre; and the marks of broken glass. Each pass queues its
// quads in the engine's shared arrays and draws them itself; none of them
// changes the camera, and none traps a failure.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsView;
struct FrameParts;

namespace platform {
class D3DXMesh;
}

// The order in which balls 1..count are queued: farthest from eye first,
// equal distances lower index first, balls off the table left out.
std::vector<int16_t> BallDrawingOrder(const Vec3& eye, int16_t count);

// Every ball on the table but ExcludeBall (0: none) with its cell of view
// viewindex, and the nomination halo right after the nominated ball (not
// while a shot runs; with "Nomination Halo" checked or for a score-panel
// camera). A change of the nominated ball asks for the score panel again.
void DrawBallimposters(FrameParts& parts, const ClsCamera& cam, int16_t viewindex, int16_t ExcludeBall);
// Binds "!imposters" and viewindex and draws the flat object imposters.
void DrawFlatImposters(FrameParts& parts, int16_t viewindex);
// The solid object imposters of view v (number viewindex) within 60 degrees
// of its view direction and strictly inside its depth range, farthest
// first. Draws with the texture DrawFlatImposters bound and format 324,
// which the caller selects.
void DrawSolidImposters(FrameParts& parts, ClsView& v, int16_t viewindex);
// One shadow square per ball on the table whose centre is not below
// BallRadius - 0.005, with border addressing meanwhile.
void DrawBallShadows(FrameParts& parts);
// The broken-glass marks, nothing when there are none.
void DrawBrokenGlass(FrameParts& parts);
// One ball as a mesh: scaled to 2 x radius, turned by the ball's
// orientation when rotate, moved to the ball.
void DrawBallMesh(FrameParts& parts, int16_t ball, const std::shared_ptr<platform::D3DXMesh>& mesh,
                  int16_t subset, bool rotate, float radius);
