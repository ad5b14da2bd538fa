/*
 * Builds a text mesh and the world matrix that stands it at the camera's focus, then draws it at
 * once; the mesh is made anew on each call.
 */
#include "render/text_3d.h"

#include <QFont>
#include <QWidget>

#include "engine/cls_camera.h"
#include "engine/cls_d3d_engine.h"
#include "engine/cls_view.h"
#include "engine/engine_meshes.h"
#include "foundation/vector_math.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/d3dx_text.h"
#include "render/frame_parts.h"

Matrix LookAtMatrix(const ClsCamera& cam, const Vec3& scale, const Vec3& offset) {
    const Vec3 focus = cam.GetFocus();
    // The point as far behind the focus as the eye is in front: eye at y = 0 and focus at y = 5
    // give y = 10.
    const Vec3 away = Vec3Add(focus, Vec3Sub(focus, cam.GetPosition()));
    Matrix m, step, look, facing;
    D3DXMatrixScaling(m, scale.x, scale.y, scale.z);
    D3DXMatrixTranslation(step, offset.x, offset.y, offset.z);
    // Scaling comes first, so the offset is not scaled with the text.
    D3DXMatrixMultiply(m, m, step);
    D3DXMatrixLookAtLH(look, focus, away, Vec3{0, 0, 1});
    D3DXMatrixInverse(facing, nullptr, look);
    D3DXMatrixMultiply(m, m, facing);
    return m;
}

void Make3DText(FrameParts& parts, const ClsView& v, float size, float x, float y, const QString& text) {
    // The window's font with an empty name: the default face.
    QFont font;
    font.setFamily(QString());
    const std::shared_ptr<platform::D3DXMesh> mesh =
        platform::D3DXCreateText(parts.engine.Device(), font, text, 0, 0.05f);
    parts.engine.SetWorld(0, LookAtMatrix(v.camera, Vec3{size, size, size}, Vec3{x, y, 0}));
    DrawMeshSubset(parts.engine, mesh, 0);
}
