// Solid text meshes: faces turned the way their normals point, holes left
// open, and the extrusion's depth.
#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <cmath>
#include <cstring>

#include "gl_test_device.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/gfx/d3dx_text.h"
#include "platform/system/program_error.h"

namespace gfx_test {
namespace {

struct TextVertex {
    float x, y, z, nx, ny, nz;
};

std::vector<TextVertex> Vertices(platform::D3DXMesh& mesh) {
    std::vector<TextVertex> v(static_cast<size_t>(mesh.GetNumVertices()));
    std::memcpy(v.data(), mesh.LockVertexBuffer(), v.size() * sizeof(TextVertex));
    mesh.UnlockVertexBuffer();
    return v;
}

// The area of the front faces (normal -z) and whether every triangle winds
// clockwise as seen from the side its normal points to.
struct FrontFaces {
    double area = 0;
    bool wound = true;
    float backDepth = 0;
};

FrontFaces Measure(const std::vector<TextVertex>& v) {
    FrontFaces f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const TextVertex &a = v[i], &b = v[i + 1], &c = v[i + 2];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
        const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
        if (cx * a.nx + cy * a.ny + cz * a.nz < 0) f.wound = false;
        if (a.nz == -1) f.area += std::fabs(cz) / 2;
        if (a.nz == 1) f.backDepth = a.z;
    }
    return f;
}

class D3DXTextTest : public GlDeviceTest {};

TEST_F(D3DXTextTest, FacesPointOutwardHolesStayOpenAndTheDepthIsTheExtrusion) {
    QFont font;
    font.setFamily(QStringLiteral("Liberation Sans"));
    const auto solid = platform::D3DXCreateText(*device, font, QStringLiteral("I"), 0, 0.05f);
    const auto ring = platform::D3DXCreateText(*device, font, QStringLiteral("O"), 0, 0.05f);
    const FrontFaces i = Measure(Vertices(*solid));
    const FrontFaces o = Measure(Vertices(*ring));
    EXPECT_TRUE(i.wound);
    EXPECT_TRUE(o.wound);
    EXPECT_FLOAT_EQ(i.backDepth, 0.05f);
    EXPECT_GT(i.area, 0.01);
    // An "O" filled through its hole would cover far more than its ring.
    QPainterPath outline;
    QFont big(font);
    big.setPixelSize(256);
    outline.addText(0, 0, big, QStringLiteral("O"));
    const QRectF box = outline.boundingRect();
    const double boxArea = box.width() * box.height() / (256.0 * 256.0);
    EXPECT_LT(o.area, 0.6 * boxArea);
    EXPECT_GT(o.area, 0.15 * boxArea);
}

TEST_F(D3DXTextTest, TextWithoutOutlinesIsAnInvalidCall) {
    EXPECT_THROW(platform::D3DXCreateText(*device, QFont(), QStringLiteral("   "), 0, 0.05f), ProgramError);
}

}  // namespace
}  // namespace gfx_test
