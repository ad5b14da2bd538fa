#pragma once
// Solid text standing in a view at its camera's focus, facing the camera.
// Nothing in the frame drawing uses it.
#include <QString>

#include "platform/gfx/d3dx_types.h"

class ClsCamera;
class ClsView;
struct FrameParts;

// scaling(scale) x translation(offset) x the inverse left-handed look-at from
// the camera's focus away from the eye, up the world vertical.
Matrix LookAtMatrix(const ClsCamera& cam, const Vec3& scale, const Vec3& offset);

// text as a solid mesh (0.05 deep) in the default font, size units high,
// moved by (x, y) within its own plane, drawn with the current states; the
// world matrix is left set. Failures pass to the caller.
void Make3DText(FrameParts& parts, const ClsView& v, float size, float x, float y, const QString& text);
