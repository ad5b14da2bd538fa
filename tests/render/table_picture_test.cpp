// The table drawn as a view sees it: the generated table's mesh subset by
// subset with its materials, the markings, a ball and the cue, from an
// overhead camera; and the generated quarter alone in a perspective view.
// With FELTMARK_SHOTS naming a folder the pictures are saved there.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>

#include "engine/cls_camera.h"
#include "engine/dx_colours.h"
#include "engine/engine_meshes.h"
#include "engine/vertex_records.h"
#include "platform/gfx/d3dx_math.h"
#include "platform/gfx/render_states.h"
#include "render/resources_fixture.h"
#include "render/scene_lights.h"
#include "render/scene_meshes.h"
#include "render/table_markings.h"

namespace render_test {
namespace {

// Builds a small snooker table with flat coloured pictures, draws it through the engine into an
// off-screen target and judges the result by the colours of read-back pixels. The fixture's setup
// leaves the scene, markings, target and depth surface ready; each test then applies a camera
// before it draws. The drawing helpers share the engine's state, so their order counts: the table
// first, then the markings with lighting off, then the ball and cue, which turn lighting on again.
// Pixel projects world points with the camera that drew them, which lets the checks name places in
// metres.
constexpr int kWidth = 800, kHeight = 450;

Matrix Scaling(float x, float y, float z) {
    Matrix m;
    D3DXMatrixScaling(m, x, y, z);
    return m;
}
// The D3DX matrices act on row vectors, so a is applied first and b second: a scaling or turn goes
// in a and the move to its place in b.
Matrix Times(const Matrix& a, const Matrix& b) {
    Matrix m;
    D3DXMatrixMultiply(m, a, b);
    return m;
}
Matrix Translation(const Vec3& p) {
    Matrix m;
    D3DXMatrixTranslation(m, p.x, p.y, p.z);
    return m;
}

class TablePictureTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        const std::pair<const char*, QRgb> pictures[] = {{"wood.png", 0xFF6B3A1E},
                                                         {"leather.png", 0xFF2A1A12},
                                                         {"cushion.png", 0xFF1E7A32},
                                                         {"baize.png", 0xFF1F8F3A},
                                                         {"words.png", 0xFFFFFFFF}};
        for (const auto& [file, colour] : pictures) PoolPicture(QString::fromLatin1(file), 16, colour);
        const char* textures[] = {"", "pics\\wood.png", "pics\\leather.png", "pics\\cushion.png", "pics\\baize.png"};
        // Entry m takes textures[m], so the library may hold at most five entries, the skipped
        // entry 0 included.
        for (size_t m = 1; m < library.entries.size(); ++m) {
            Material& mat = library.entries[m];
            mat.texture = QString::fromLatin1(textures[m]);
            mat.red = mat.green = mat.blue = 1;
            mat.ambient = 0.45f;
        }
        // The bed of the quarter, under the cushions (the generator makes none).
        clsscene& scene = *inPlay.Scene;
        scene.Addskin(4, false, 0);
        // The four corners go in zigzag order, not round the edge. They cover x from -1.85 to 0
        // and y from -0.955 to 0, so the four mirrored copies in DrawTable meet at the table's
        // middle and fill 3.70 by 1.91 m.
        for (const auto& [x, y] : {std::pair{-1.85f, -0.955f}, {0.0f, -0.955f}, {-1.85f, 0.0f}, {0.0f, 0.0f}}) {
            const int16_t v = static_cast<int16_t>(scene.addvert(Vec3{x, y, 0}));
            scene.Continueskin(v, Vec2{x, y}, Vec3{0, 0, 1});
        }
        scene.UpdateSkins(true);
        LightFromAbove();

        // A full-size snooker table along x, the colours on their spots.
        TableFrame& frame = inPlay.TableFrame;
        // The frame and the spots must stand before MakeTableMarks, which measures from them. The
        // baulk line falls 0.74 m from the foot: -1.83 + 0.74 = -1.09, the x of the first three
        // spots.
        frame.FootPoint = Vec3{-1.83f, 0, 0};
        frame.HeadPoint = Vec3{1.83f, 0, 0};
        frame.TableAxis = Vec3{1, 0, 0};
        frame.SideAxis = Vec3{0, -1, 0};
        frame.TableLength = 3.66f;
        const Vec3 spots[] = {{-1.09f, -0.29f, 0}, {-1.09f, 0.29f, 0}, {-1.09f, 0, 0},
                              {0, 0, 0},           {0.915f, 0, 0},     {1.51f, 0, 0}};
        for (int i = 17; i <= 22; ++i) table.Ball(i).Spot = spots[i - 17];
        MakeTableMarks(marks, 2, 0.005f);
        Make();
        // A target of the picture's size with a depth surface of the same size.
        UseTarget(kWidth, kHeight);
        depth = engine->d3ddevice->CreateDepthStencilSurface(kWidth, kHeight, D3DFMT_D16, 0);
        // Clear acts on the bound target, so both surfaces are bound before it. Depth is cleared
        // to 1, the farthest value, so that whatever is drawn first passes the depth test.
        engine->d3ddevice->SetRenderTarget(target, depth);
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, static_cast<int32_t>(kBackground), 1,
                                 0);
        engine->d3ddevice->SetRenderState(D3DRS_ZENABLE, 1);
        engine->d3ddevice->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    }

    // Every material subset of the table mesh, the quarter mirrored into the
    // four quarters of the table when whole.
    void DrawTable(bool whole) {
        ApplyAllLights(*engine, *inPlay.Scene);
        engine->SetFVF(kMeshVertexFvf, true);
        engine->CullMode(1, true);
        // The mesh covers negative x and y, and each pair of signs scales it into one quarter. A
        // single -1 reverses the winding of the triangles while two leave it as it was, so the one
        // cull mode set above has to keep triangles of either winding.
        const std::vector<std::pair<float, float>> quarters =
            whole ? std::vector<std::pair<float, float>>{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}
                  : std::vector<std::pair<float, float>>{{1, 1}};
        for (const auto& [sx, sy] : quarters) {
            engine->SetWorld(0, Scaling(sx, sy, 1));
            for (size_t m = 1; m < res.MaterialInUse.size(); ++m) {
                if (!res.MaterialInUse[m]) continue;
                engine->SetMyMaterial(static_cast<int16_t>(m));
                DrawMeshSubset(*engine, res.TableMesh, static_cast<int16_t>(m));
            }
        }
        // The markings are already in world coordinates and are drawn without setting a world
        // matrix. Without this reset they would be mirrored by the last quarter's scale.
        engine->SetWorld(0, Scaling(1, 1, 1));
    }
    void DrawMarks(ClsCamera& cam) {
        // The markings' vertices carry their own white and no normal, so they must be drawn unlit.
        // Lighting stays off afterwards until DrawBallAndCue turns it on.
        engine->Lighting(false);
        pool->SetTexture(QStringLiteral("pics\\words.png"), true);
        engine->SetFVF(kTexVertexFvf, true);
        DrawTableMarks(*engine, marks, cam);
    }
    void DrawBallAndCue() {
        engine->Lighting(true);
        engine->SetFVF(kMeshVertexFvf, true);
        pool->SetTexture(QString(), true);
        const float R = 0.02625f;
        engine->SetMaterial(MakeMaterial(1, 0.85f, 0.05f, 0.05f, 30, 0.5f));
        // A ball mesh of diameter 1 becomes 2R = 0.0525 m across, and lifting its centre by R
        // rests it on the bed at z = 0.
        engine->SetWorld(0, Times(Scaling(2 * R, 2 * R, 2 * R), Translation({-0.4f, 0.2f, R})));
        DrawMeshSubset(*engine, res.BallMeshes[0], 1);
        engine->SetMaterial(MakeMaterial(1, 1, 1, 1, 30, 0.5f));
        engine->SetWorld(0, Times(Scaling(2 * R, 2 * R, 2 * R), Translation({-1.3f, 0.1f, R})));
        DrawMeshSubset(*engine, res.BallMeshes[0], 1);
        // The cue lies along x behind the white, tip first.
        Matrix turn;
        // Turning by -90 degrees about y takes the mesh's +z to -x, so the cue reaches back from
        // its tip, away from the white. The turn comes before the move, which keeps the tip at the
        // given point, 0.05 m behind the white's centre.
        D3DXMatrixRotationY(turn, -static_cast<float>(M_PI / 2));
        engine->SetMaterial(MakeMaterial(1, 0.9f, 0.75f, 0.45f, 30, 0.5f));
        engine->SetWorld(0, Times(turn, Translation({-1.35f, 0.1f, 0.04f})));
        DrawMeshSubset(*engine, res.CueMesh, 1);
        engine->SetWorld(0, Scaling(1, 1, 1));
    }
    // The pixel of a world point.
    QPoint Pixel(ClsCamera& cam, const Vec3& p) {
        // The result matches a picture only if it was drawn with this same camera into a target of
        // kWidth by kHeight. The cast drops the fraction, so thin lines are looked for a few
        // pixels to either side.
        Matrix identity;
        D3DXMatrixIdentity(identity);
        Vec3 out;
        const Viewport vp{0, 0, kWidth, kHeight, 0, 1};
        const Matrix projection = cam.ProjectionMatrix(false);
        D3DXVec3Project(out, p, vp, projection, cam.ViewMatrix(false), identity);
        return QPoint(static_cast<int>(out.x), static_cast<int>(out.y));
    }

    TableMarks marks;
    std::shared_ptr<platform::Surface> depth;
};

// The margins leave room for shading: the baize's 31, 143, 58 still passes at half brightness as
// about 15, 71, 29.
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 30 && qGreen(c) > qBlue(c) + 20; }
bool Whitish(QRgb c) { return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180; }

TEST_F(TablePictureTest, OverheadTableWithMarkingsBallAndCue) {
    ClsCamera cam;
    // Looking straight down, the up vector has to be y, since z would lie along the line of sight.
    // The last two sizes keep the picture's shape, 4.2 / 2.3625 = 800 / 450, which gives about 190
    // pixels to the metre and makes a 5 mm line roughly one pixel wide.
    cam.Setup({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 0.5f, 10, 0.8f, float(kWidth) / kHeight, 7, 4.2f, 2.3625f);
    engine->ApplyCamera(cam, false);
    DrawTable(true);
    DrawMarks(cam);
    DrawBallAndCue();
    const QImage image = ReadBack();
    Save(image, QStringLiteral("render_res_overhead_table.png"));

    // This point lies in the quarter drawn with both signs negative, so it also proves the
    // mirroring.
    EXPECT_TRUE(Greenish(image.pixel(Pixel(cam, {0.5f, 0.5f, 0})))) << std::hex << image.pixel(Pixel(cam, {0.5f, 0.5f, 0}));
    // The baulk line and the D are printed white on the cloth.
    const QPoint baulk = Pixel(cam, {-1.09f, 0.6f, 0});
    bool line = false;
    // At y = 0.6 the baulk line is well outside the D, whose radius is 0.29, so only the line
    // itself can give the white. It runs along y, hence the search across it in x.
    for (int dx = -2; dx <= 2; ++dx) line = line || Whitish(image.pixel(baulk.x() + dx, baulk.y()));
    EXPECT_TRUE(line);
    // The D's farthest point towards the foot: -1.09 - 0.29 = -1.38. The curve runs along y there,
    // so the same search in x crosses it.
    const QPoint dEdge = Pixel(cam, {-1.38f, 0, 0});
    bool d = false;
    for (int dx = -2; dx <= 2; ++dx) d = d || Whitish(image.pixel(dEdge.x() + dx, dEdge.y()));
    EXPECT_TRUE(d);
    // The red ball.
    const QRgb ball = image.pixel(Pixel(cam, {-0.4f, 0.2f, 0.03f}));
    EXPECT_GT(qRed(ball), qGreen(ball) + 60);
}

TEST_F(TablePictureTest, GeneratedQuarterInAView) {
    // The generator's quarter alone, as it makes it: no bed.
    clsscene quarter;
    MakeTable(quarter, 3.66f, 1.87f, 0, 0.1f, 0.01f, 0.01f, 0.08f, 0.045f, 0.01f, 0.03f, 0.02f, 0.105f, 0.07f, 0.02f,
              0.01f, 0.01f, 0.07f, 5, 4);
    quarter.UpdateSkins(true);
    // DrawTable takes its lights from inPlay.Scene, which is replaced below, so the new scene
    // needs the old one's light copied in first.
    quarter.Data().Lights = inPlay.Scene->Data().Lights;
    quarter.Data().LightCount = 1;
    std::vector<bool> used;
    res.TableMesh = ConvertToMesh3(quarter, *engine, kMeshVertexFvf, false, {}, 0, false, used, false, QString(), true);
    // The mesh and its list of used materials are replaced together, because DrawTable picks the
    // subsets to draw from this list.
    res.MaterialInUse = used;
    inPlay.Scene = std::make_shared<clsscene>(quarter);

    struct Shot {
        Vec3 eye, focus;
        const char* file;
    };
    for (const Shot& shot : {Shot{{0.5f, 0.7f, 1.5f}, {-0.95f, -0.5f, 0}, "generated_quarter.png"},
                             Shot{{-1.45f, -0.55f, 0.35f}, {-1.9f, -0.98f, -0.02f}, "render_res_quarter_corner.png"}}) {
        SCOPED_TRACE(shot.file);
        // Both shots share one target. Without a clear, the first picture and its depths would
        // remain under the second.
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, static_cast<int32_t>(kBackground), 1,
                                 0);
        ClsCamera cam;
        cam.Setup(shot.eye, shot.focus, {0, 0, 1}, 0.05f, 20, 0.9f, float(kWidth) / kHeight, 1);
        engine->ApplyCamera(cam, false);
        DrawTable(false);
        const QImage image = ReadBack();
        Save(image, QString::fromLatin1(shot.file));
        // The mahogany rail is drawn; the picture is not empty.
        int wood = 0;
        // Every third pixel each way gives 267 x 150 = 40,050 samples. The wood's 107, 58, 30
        // passes at full brightness, while the leather's 42, 26, 18 fails, its red being only 16
        // above its green, and so do the green cushions.
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) {
                const QRgb c = image.pixel(x, y);
                if (qRed(c) > qGreen(c) + 20 && qRed(c) > qBlue(c) + 20) ++wood;
            }
        EXPECT_GT(wood, 50);
    }
}

}  // namespace
}  // namespace render_test
