#pragma once
// A solid text mesh: the outlines of the text's glyphs in a font, filled on
// a front face at z = 0 (facing -z), a back face at z = extrusion and the
// side walls between, with face normals; one subset (0). One unit is the
// font's em.
#include <QFont>
#include <QString>
#include <memory>

namespace platform {

class D3DXMesh;
class Direct3DDevice;

// deviation 0 flattens the curves at the default fineness. Throws
// D3DERR_INVALIDCALL for a text with no outline or too many vertices.
std::shared_ptr<D3DXMesh> D3DXCreateText(Direct3DDevice& device, const QFont& font, const QString& text,
                                         float deviation, float extrusion);

}  // namespace platform
