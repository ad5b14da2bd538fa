// The scene's imposter objects pictured into the view's "!imposters" target:
// which cells a forced picture fills, what a turn of the camera renews, how
// the cells follow the imposter objects, the flat imposter's frame, the
// sixteen-cell limit, the error box, the device put back, and each
// imposter drawn in the view against the object it stands for.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "engine/cls_view.h"
#include "engine/engine_meshes.h"
#include "engine/texture_pool.h"
#include "engine/vertex_records.h"
#include "foundation/support_address.h"
#include "render/ball_imposters.h"
#include "render/frame_parts.h"
#include "render/lit_scene_fixture.h"
#include "render/scene_imposters.h"
#include "render/table_markings.h"
#include "render/quiet_drawing_window.h"
#include "render/view_passes.h"
#include "support/quiet_view_passes.h"

namespace render_test {
namespace {

// Builds a scene with two blue boxes and a yellow square, pictures it into the atlas of view 1 and
// judges the result by counting pixels. SetUp adds the objects, aims the camera and calls Build,
// which makes the mesh that Pictures draws from, so a test that adds objects must call Build again
// before Pictures. The atlas is a 4 by 4 grid of 128-pixel cells, given out in object order. The
// last test draws the objects and then their pictures into the same view and compares the two.
constexpr int kViewWidth = 320, kViewHeight = 240;
// What a forced picture leaves in the cells that no object takes.
constexpr QRgb kGreen = 0xFF00FF00;
// Painted by MarkAtlas before an unforced picture: a cell still wholly this colour was not drawn
// again.
constexpr QRgb kMarker = 0xFFFF00FF;

// A new vertex; its index.
int16_t Vertex(clsscene& scene, const Vec3& p) { return static_cast<int16_t>(scene.addvert(p)); }

// A face over the vertices, in both windings.
void Face(clsscene& scene, int16_t object, int16_t material, std::initializer_list<int16_t> corners) {
    // Texture corners go by place in the order, not by vertex: after the reversal the last corner
    // comes first and takes {0, 0}.
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<int16_t> order(corners);
    for (int pass = 0; pass < 2; ++pass) {
        // A fan, so the corners must run round the edge of the face. With both windings added,
        // culling one of them still leaves the face visible from either side.
        scene.Addskin(material, true, object);
        for (size_t i = 0; i < order.size(); ++i) scene.Continueskin(order[i], uvs[i % 4], Vec3{0, 0, 0});
        std::reverse(order.begin(), order.end());
    }
}

// A solid imposter: a box of side a about c.
int16_t AddBox(clsscene& scene, const QString& name, int16_t material, const Vec3& c, float a) {
    const int16_t o = scene.AddObject(name, 0, 0, 0, 0);
    scene.SetObjectInfo(o, name, true, true, false);
    int16_t v[8];
    // The bits of i pick the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 = 4 + 1 lies
    // at +a/2 in x and z and at -a/2 in y.
    for (int i = 0; i < 8; ++i)
        v[i] = Vertex(scene, {c.x + ((i & 1) ? a : -a) / 2, c.y + ((i & 2) ? a : -a) / 2, c.z + ((i & 4) ? a : -a) / 2});
    // Each row goes round its face. The order 0, 1, 2, 3 would cross over itself and leave part of
    // the face bare.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) Face(scene, o, material, {v[f[0]], v[f[1]], v[f[2]], v[f[3]]});
    return o;
}

// A flat imposter: the square of side a at height h whose plane vertices
// are its corner (x, y), the corner a to +y and the corner a to -x.
int16_t AddFlat(clsscene& scene, int16_t material, float x, float y, float h, float a) {
    const int16_t A = Vertex(scene, {x, y, h}), B = Vertex(scene, {x, y + a, h}), C = Vertex(scene, {x - a, y, h}),
                  D = Vertex(scene, {x - a, y + a, h});
    const int16_t o = scene.AddObject(QStringLiteral("plaque"), 0, A, B, C);
    scene.SetObjectInfo(o, QStringLiteral("plaque"), true, true, false);
    Face(scene, o, material, {A, B, D, C});
    return o;
}

class SceneImpostersTest : public LitSceneTest {
protected:
    void SetUp() override {
        LitSceneTest::SetUp();
        clsscene& scene = *inPlay.Scene;
        first = AddBox(scene, QStringLiteral("urn"), 2, {0.3f, -0.3f, 0.1f}, 0.12f);
        // Corner (0.1, -0.1) and side 0.2 span -0.1 to 0.1 in x and y, so the centre is (0, 0,
        // 0.3), straight above the camera's focus.
        flat = AddFlat(scene, 3, 0.1f, -0.1f, 0.3f, 0.2f);
        second = AddBox(scene, QStringLiteral("vase"), 2, {-0.3f, 0.3f, 0.1f}, 0.1f);
        ClsView& view = AddView(3, kViewWidth, kViewHeight);
        view.camera.Setup(eye, {0, 0, 0}, {0, 0, 1}, 0.1f, 10, 0.8f, float(kViewWidth) / kViewHeight, 3);
        views->CurrentViewIndex = 1;
        Build();
        context = std::make_unique<ResourceContext>(ResourceContext{*engine, *pool, *fonts, *views});
        pictures.SetContext(context.get());
    }
    // The skins are brought up to date before the mesh is made from them, and the old mesh is
    // dropped so that the pictures cannot be drawn from the triangles of an earlier scene.
    void Build() {
        inPlay.Scene->UpdateSkins(true);
        res.TableMesh.reset();
        Make();
        UsePicture(kViewWidth, kViewHeight);
    }

    void Pictures(bool force) { pictures.MakeImposters(res.TableMesh, res.MaterialInUse, 1, force); }
    QImage Atlas() { return PooledImage(QStringLiteral("!imposters1")); }
    // Paints the whole atlas with the marker colour.
    void MarkAtlas() {
        // The clear goes to whichever target is set, hence the switch to the atlas here and the
        // return to the view's own target and depth afterwards.
        pool->RenderToPooledTexture(QStringLiteral("!imposters1"), targets.ImposterDepth);
        engine->d3ddevice->Clear(0, nullptr, D3DCLEAR_TARGET, static_cast<int32_t>(kMarker), 1, 0);
        engine->d3ddevice->SetRenderTarget(target, depth);
    }
    // The camera turned by degrees about the vertical through the focus.
    void Turn(float degrees) {
        // Turned from the fixed eye, not from where the camera stands now, so turns do not add up:
        // Turn(1) and then Turn(5) end at 5 degrees, with the eye near (0.374, -1.975, 1.5).
        const float a = degrees * static_cast<float>(M_PI) / 180;
        const Vec3 e{eye.x * std::cos(a) - eye.y * std::sin(a), eye.x * std::sin(a) + eye.y * std::cos(a), eye.z};
        ClsCamera& cam = views->view(1).camera;
        cam.Setup(e, cam.GetFocus(), {0, 0, 1}, cam.near, cam.far, cam.fov, cam.aspect, cam.CameraType);
    }
    // Whether every pixel of cell k is c.
    static bool CellIs(const QImage& atlas, int k, QRgb c) {
        // Row k / 4, column k % 4: cell 6 covers x 256 to 383 and y 128 to 255.
        for (int y = (k / 4) * 128; y < (k / 4) * 128 + 128; ++y)
            for (int x = (k % 4) * 128; x < (k % 4) * 128 + 128; ++x)
                if (atlas.pixel(x, y) != c) return false;
        return true;
    }
    // Pixels of cell k of the colour.
    static int CellCount(const QImage& atlas, int k, bool (*is)(QRgb)) {
        int n = 0;
        for (int y = (k / 4) * 128; y < (k / 4) * 128 + 128; ++y)
            for (int x = (k % 4) * 128; x < (k % 4) * 128 + 128; ++x) n += is(atlas.pixel(x, y));
        return n;
    }

    Vec3 eye{0.2f, -2.0f, 1.5f};
    // Object numbers, rising in this order, so a forced picture puts the urn in cell 0, the plaque
    // in cell 1 and the vase in cell 2.
    int16_t first = 0, flat = 0, second = 0;
    // Declared before pictures, which is given a plain pointer to it: members are destroyed in
    // reverse order, so the holder of the pointer goes first.
    std::unique_ptr<ResourceContext> context;
    SceneImposterPictures pictures{targets};
};

// Compares channels instead of exact colours, so that light and shade may vary. The alpha bound
// drops clear pixels and faint edges; kGreen and kMarker both fail here and in Yellow.
bool Blue(QRgb c) { return qAlpha(c) > 200 && qBlue(c) > qRed(c) + 40; }
bool Yellow(QRgb c) { return qAlpha(c) > 200 && qRed(c) > 120 && qGreen(c) > 120 && qBlue(c) < qRed(c) - 60; }
// All 32 bits must be zero, alpha included, so opaque black is not clear.
bool Clear(QRgb c) { return c == 0u; }

TEST_F(SceneImpostersTest, AForcedPictureFillsOneCellPerObjectAndLeavesTheRestGreen) {
    auto& device = *engine->d3ddevice;
    // An off-centre viewport that matches no whole target, so finding it again shows that it was
    // put back and not merely reset.
    const Viewport before{5, 6, 200, 100, 0, 1};
    device.SetViewport(before);
    Pictures(true);
    const QImage atlas = Atlas();
    Save(atlas, QStringLiteral("imposters_forced.png"));
    ASSERT_EQ(atlas.size(), QSize(512, 512));
    EXPECT_GT(CellCount(atlas, 0, Blue), 100);
    EXPECT_GT(CellCount(atlas, 1, Yellow), 10000);  // square on: the plaque fills its cell
    EXPECT_GT(CellCount(atlas, 2, Blue), 100);
    for (int k : {0, 2}) EXPECT_GT(CellCount(atlas, k, Clear), 100) << k;  // round the solid ones
    for (int k = 3; k < 16; ++k) EXPECT_TRUE(CellIs(atlas, k, kGreen)) << k;

    const ObjectImposter second2 = pictures.GetObject(flat);
    // The plaque's cell starts at x = 128. Its corners are drawn in by a pixel, 129 to 255 across
    // and 1 to 127 down, which keeps sampling off the neighbouring cells. They run top left, top
    // right, bottom left, bottom right.
    const std::array<Vec2, 4> uv{Vec2{129.f / 512, 1.f / 512}, Vec2{255.f / 512, 1.f / 512},
                                 Vec2{129.f / 512, 127.f / 512}, Vec2{255.f / 512, 127.f / 512}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(second2.ImposterUV[1][i].x, uv[i].x) << i;
        EXPECT_FLOAT_EQ(second2.ImposterUV[1][i].y, uv[i].y) << i;
    }
    // The device is as it was; the log tells of the viewport.
    EXPECT_EQ(device.GetRenderTarget(), target);
    EXPECT_EQ(device.GetDepthStencilSurface(), depth);
    EXPECT_EQ(device.GetViewport().X, before.X);
    EXPECT_EQ(device.GetViewport().Width, before.Width);
    QFile logFile(CurrentLogFileName());
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(logFile.readAll());
    EXPECT_GE(log.indexOf(QStringLiteral("restoring viewport")), 0);
    // A missing text gives -1, so an index above the first one proves both that the second text is
    // there and that it comes later.
    EXPECT_GT(log.indexOf(QStringLiteral("restored viewport")), log.indexOf(QStringLiteral("restoring viewport")));
    // The outlines of the objects' quads: four lines each.
    engine->QuedLineVertexCount = 0;
    pictures.BufferObjectExtents(1);
    // Four lines of two vertices make eight for each object of the scene.
    EXPECT_EQ(engine->QuedLineVertexCount, inPlay.Scene->objects() * 4 * 2);
    engine->QuedLineVertexCount = 0;
}

// Picture, paint over, turn, then ask without force. The angle that brings a new picture lies
// above 1 degree and no higher than 5. The plaque is pictured along its own normal, so turning the
// view does not make its cell out of date.
TEST_F(SceneImpostersTest, ASmallTurnRendersNothingALargerOneOnlyTheSolidObjects) {
    Pictures(true);
    MarkAtlas();
    Turn(1);
    Pictures(false);
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(CellIs(Atlas(), k, kMarker)) << "1 degree, cell " << k;
    Turn(5);
    Pictures(false);
    const QImage atlas = Atlas();
    Save(atlas, QStringLiteral("imposters_turned.png"));
    EXPECT_GT(CellCount(atlas, 0, Blue), 100);
    EXPECT_GT(CellCount(atlas, 2, Blue), 100);
    EXPECT_FALSE(CellIs(atlas, 0, kMarker));
    // Visits 1, 3, 4 and on to 15, stepping over cell 2, which was drawn anew along with cell 0.
    for (int k = 1; k < 16; k += (k == 1 ? 2 : 1)) EXPECT_TRUE(CellIs(atlas, k, kMarker)) << "5 degrees, cell " << k;
}

TEST_F(SceneImpostersTest, AnObjectNoLongerAnImposterMovesTheLaterOnesDownACell) {
    Pictures(true);
    // Only the flag changes and the mesh stays as built. Cells are given out afresh, so the plaque
    // drops from 1 to 0 and the vase from 2 to 1.
    inPlay.Scene->Data().Objects[static_cast<size_t>(first)].imposter = false;
    Pictures(true);
    EXPECT_FLOAT_EQ(pictures.GetObject(flat).ImposterUV[1][0].x, 1.f / 512);
    EXPECT_FLOAT_EQ(pictures.GetObject(second).ImposterUV[1][0].x, 129.f / 512);
    const QImage atlas = Atlas();
    EXPECT_GT(CellCount(atlas, 0, Yellow), 10000);
    EXPECT_GT(CellCount(atlas, 1, Blue), 100);
    // The vase was here after the first picture; green shows that a forced picture also wipes
    // cells gone out of use.
    EXPECT_TRUE(CellIs(atlas, 2, kGreen));
}

TEST_F(SceneImpostersTest, AFlatImposterIsPicturedSquareOnFromAMetreAlongItsNormal) {
    ClsCamera camera;
    pictures.ImposterFlatObject(flat, camera, 1);
    const SceneObject o = inPlay.Scene->GetObject(flat);
    EXPECT_NEAR(std::fabs(o.ImposterNormal.z), 1, 1e-6);
    // The axis runs from the first plane vertex to the second, which AddFlat places a to +y.
    EXPECT_NEAR(o.ImposterAxis.y, 1, 1e-6);
    EXPECT_NEAR(Vec3Dist(o.ImposterCentre, {0, 0, 0.3f}), 0, 1e-6);
    EXPECT_NEAR(Vec3Dist(camera.GetPosition(), Vec3Add(o.ImposterCentre, o.ImposterNormal)), 0, 1e-6);
    EXPECT_NEAR(Vec3Dist(camera.GetFocus(), o.ImposterCentre), 0, 1e-6);
    EXPECT_EQ(camera.CameraType, 7);
    EXPECT_NEAR(camera.OrthoWidth, 0.2f, 1e-5);
    EXPECT_NEAR(camera.OrthoHeight, 0.2f, 1e-5);
    // Half the side of 0.2: these vectors reach from the centre to the edges, at right angles to
    // each other.
    EXPECT_NEAR(Vec3Length(o.ImposterUp[1]), 0.1f, 1e-5);
    EXPECT_NEAR(Vec3Length(o.ImposterAcross[1]), 0.1f, 1e-5);
    EXPECT_NEAR(Vec3Dot(o.ImposterUp[1], o.ImposterAcross[1]), 0, 1e-6);
}

TEST_F(SceneImpostersTest, ASeventeenthImposterObjectFindsNoCell) {
    clsscene& scene = *inPlay.Scene;
    std::vector<int16_t> more;
    // Three objects from SetUp and these fourteen make seventeen, one more than the atlas holds.
    for (int i = 0; i < 14; ++i)
        more.push_back(AddBox(scene, QStringLiteral("pot"), 2, {-0.8f + 0.1f * float(i), 0.6f, 0.05f}, 0.05f));
    Build();
    Pictures(true);
    EXPECT_TRUE(ReportedErrors().contains(QStringLiteral("Insufficient Impostering space")));
    EXPECT_TRUE(window.boxes.empty());
    const QImage atlas = Atlas();
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(CellIs(atlas, k, kGreen)) << k;
    EXPECT_TRUE(pictures.GetObject(more[12]).imposter);  // the sixteenth
    // Cell 15 is row 3, column 3, so its last corner lies at 3 * 128 + 127 = 511.
    EXPECT_FLOAT_EQ(pictures.GetObject(more[12]).ImposterUV[1][3].y, 511.f / 512);
    EXPECT_FALSE(pictures.GetObject(more[13]).imposter);  // the seventeenth is not shown
}

TEST_F(SceneImpostersTest, AFlatImposterAboveObjectTwentyEndsTheCallWithABox) {
    clsscene& scene = *inPlay.Scene;
    while (scene.objects() < 20) scene.AddObject(QStringLiteral("plain"), 0, 0, 0, 0);
    // Twenty objects are there already, so this one gets number 21, which the next line insists on
    // because the failure depends on it.
    const int16_t late = AddFlat(scene, 3, 0.9f, 0.5f, 0.2f, 0.1f);
    ASSERT_EQ(late, 21);
    Build();
    auto& device = *engine->d3ddevice;
    const Viewport before{1, 2, 300, 200, 0, 1};
    device.SetViewport(before);
    Pictures(true);
    ASSERT_EQ(window.boxes.size(), 1u);
    const QString prompt = window.boxes[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Subscript out of range at "))) << prompt.toStdString();
    EXPECT_TRUE(prompt.endsWith(QStringLiteral(" in MakeImposters - Please report to ") + SupportAddress() +
                                QStringLiteral(" ")))
        << prompt.toStdString();
    EXPECT_EQ(device.GetRenderTarget(), target);
    EXPECT_EQ(device.GetViewport().X, before.X);
    EXPECT_EQ(device.GetViewport().Height, before.Height);
    // The objects before it were pictured.
    EXPECT_GT(CellCount(Atlas(), 1, Yellow), 10000);
}

// The share of the pixels of either mask that both hold.
double Overlap(const QImage& a, const QImage& b, bool (*is)(QRgb)) {
    int both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool p = is(a.pixel(x, y)), q = is(b.pixel(x, y));
            both += p && q;
            either += p || q;
        }
    // With 80 pixels in both masks and 100 in either, the share is 0.8. Two pictures without one
    // matching pixel give 0, so blank drawings fail instead of passing.
    return either ? double(both) / either : 0;
}

TEST_F(SceneImpostersTest, EachImposterCoversWhatItsObjectCovers) {
    Pictures(true);
    ClsView& view = views->view(1);
    engine->d3ddevice->SetRenderTarget(target, depth);
    engine->d3ddevice->SetViewport(Viewport{0, 0, kViewWidth, kViewHeight, 0, 1});

    // The objects themselves.
    ClearPicture();
    engine->ApplyCamera(view.camera, false);
    engine->SetWorld(0, IdentityMatrix());
    engine->CullMode(D3DCULL_CCW);
    engine->AlphaBlend(false);
    for (int16_t o : {first, flat, second})
        for (int16_t m = 1; m <= library.count; ++m) {
            // A subset is numbered object * 50 + material: object 2 with material 3 is 103.
            // Numbers past the end of the flags, or not flagged, are skipped.
            const size_t subset = static_cast<size_t>(o) * 50 + static_cast<size_t>(m);
            if (subset >= res.MaterialInUse.size() || !res.MaterialInUse[subset]) continue;
            engine->SetMyMaterial(m);
            DrawMeshSubset(*engine, res.TableMesh, static_cast<int16_t>(subset));
        }
    const QImage objects = ReadBack();

    // Their pictures, as the view draws them.
    ClearPicture();
    QuietDrawingWindow drawingWindow;
    QuietViewPasses passes;
    TableMarks marks;
    FrameParts parts{*engine, *pool, res, marks, drawingWindow, passes, pictures, false};
    engine->ApplyCamera(view.camera, false);
    engine->Lighting(false);
    // Blending lets the clear surround of a cell leave the background alone; without it the whole
    // quad would be painted over.
    engine->AlphaBlend(true);
    engine->SetAlphaArg(D3DTA_TEXTURE, true);
    engine->SetFVF(kTexVertexFvf, true);
    DrawFlatImposters(parts, 1);
    // Flat and solid imposters use different vertex formats, so the format is set again before the
    // solid ones.
    engine->SetFVF(kTLTexVertexFvf, true);
    DrawSolidImposters(parts, view, 1);
    const QImage imposters = ReadBack();
    Save(objects, QStringLiteral("imposters_objects.png"));
    Save(imposters, QStringLiteral("imposters_drawn.png"));

    // Pixels found in only one picture lower the share, so an imposter that is too large fails
    // just as one that is too small or out of place.
    EXPECT_GT(Overlap(objects, imposters, Blue), 0.75);
    EXPECT_GT(Overlap(objects, imposters, Yellow), 0.85);
}

}  // namespace
}  // namespace render_test
