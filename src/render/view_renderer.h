#pragma once
// The table as each 3D view draws it. RenderView hands the nearest balls
// ahead of the camera their reflection slots, lets the automatic camera
// place a cue camera, applies the view's camera and calls flip; flip draws
// the passes in their fixed order: the table mesh material by material
// (opaque, then translucent), the markings, the ball shadows, the scene
// imposters, the guides below a low cue, the balls, their mirror images, the
// screen pictures, the chalk spot, the guides above a raised cue, the cue;
// while a table is edited it draws the editor's picture instead.
//
// Coplanar layers are kept apart by moving the camera's near and far
// planes (ShiftPlanes) rather than a depth bias; every shift is undone
// before flip returns normally. Neither procedure traps a failure: the view
// set's DrawViews reports it.
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/draw_views.h"
#include "platform/gfx/d3dx_types.h"
#include "render/ball_drawing.h"
#include "render/frame_parts.h"

class ClsCamera;

// Gives slots 1..slotCount to the balls (1..count) ahead of eye along ahead,
// nearest first, only those nearer than 100 m; balls[r - 1] is slot r's
// ball, and a slot no ball qualifies for is left out. Every ball's
// ReflectionSlot in drawn is written (0 for none).
std::vector<int16_t> AssignReflectionSlots(BallDrawings& drawn, const Vec3& eye, const Vec3& ahead, int16_t count,
                                           int16_t slotCount);

class TableRenderer : public ViewDrawing {
public:
    explicit TableRenderer(const FrameParts& parts) : parts_(parts) {}

    void RenderView(int16_t viewindex, ClsView& v, bool DrawReflections, bool DrawMonitors) override;
    // Draws one view with camera cam. Only viewindex, cam and ExcludeBall
    // change what is drawn; the other arguments are taken and not used.
    void flip(const QString& name, int16_t viewindex, ClsView& v, ClsCamera& cam, bool DrawReflections,
              bool DrawMonitors, int32_t BGColour, const Vec3& CameraPosition, int16_t ExcludeBall = 0,
              bool EMMISIVE = false);

    FrameParts& Parts() { return parts_; }

private:
    void GameDrawing(int16_t viewindex, ClsView& v, ClsCamera& cam, int16_t ExcludeBall);
    void EditorDrawing(ClsCamera& cam);
    void Guides(int16_t viewindex);
    // d added to cam's near and far planes, and the camera applied again.
    void Shift(ClsCamera& cam, float d);

    FrameParts parts_;
};
