// Building the drawing resources: the ball's pixel radius per view, the
// ball, cue, rectangle and reflection meshes, the table mesh kept across
// rebuilds, the light models, the compose page, and a fault part-way.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "scene/mesh_vertex.h"
#include "platform/gfx/d3dx_mesh.h"
#include "platform/web/web_browser.h"
#include "support/test_pages.h"
#include "render/light_models.h"
#include "render/resources_fixture.h"
#include "render/table_drawing.h"
#include "render/table_markings.h"
#include "render/mesh_vertices.h"

namespace render_test {
namespace {

// Counts the loads instead of reading light models, so a test can tell that one Make asks for them
// once.
class CountingLightModels : public LightModels {
public:
    void LoadLightModels() override { ++loads; }
    int loads = 0;
};

TEST_F(ResourcesTest, BallRadiusByCameraType) {
    // The overhead view's expected radius is 0.03125 x 200.5 = 6.265625, slightly more than the
    // plain 400 / 2 x 0.03125 = 6.25. The references are held while more views are added, so the
    // view set must not move its views in memory.
    ClsView& overhead = AddView(7, 300, 400, 2);
    ClsView& help = AddView(6, 200, 200);
    ClsView& panel = AddView(5, 340, 60);
    ClsView& cueCam = AddView(3, 160, 120);
    ClsView& chat = AddView(8, 200, 100);
    ClsView& hidden = AddView(3, 160, 120);
    ClsView& unknown = AddView(9, 100, 100);
    hidden.visible = false;
    // The value 7 is a marker that shows whether Make wrote a radius. The hidden view has the same
    // type and size as cueCam, which gets 64, so keeping 7 proves that invisible views are passed
    // over.
    for (ClsView* v : {&chat, &hidden, &unknown}) v->bpr = 7;

    Make();
    // 400 pixels high, 2 m shown, a ball of 0.03125 m.
    EXPECT_FLOAT_EQ(overhead.bpr, 6.265625f);
    EXPECT_FLOAT_EQ(help.bpr, 30);
    EXPECT_FLOAT_EQ(panel.bpr, (340.0f - 20) / 32);
    EXPECT_FLOAT_EQ(cueCam.bpr, 64);
    for (ClsView* v : {&chat, &hidden, &unknown}) EXPECT_FLOAT_EQ(v->bpr, 7);
    EXPECT_TRUE(help.RefreshRequired);
    EXPECT_TRUE(panel.RefreshRequired);
    // The unknown type 9 is reported but does not stop Make.
    EXPECT_EQ(ReportedErrors(), QStringList{QStringLiteral("Unknown camera type")});
}

TEST_F(ResourcesTest, MeshesAndWhatTheyCarry) {
    CountingLightModels models;
    InstallLightModels(&models);
    // Gives the 16 balls the cells of a 4 by 4 texture grid, row by row: ball 6 gets column 1, row
    // 1, so offset (0.25, 0.25). This has to come before Make, which works the offsets into the
    // meshes.
    for (int i = 1; i <= 16; ++i) res.DrawnBalls.Ball(i).FaceUVs[0] = Vec2{0.25f * float((i - 1) % 4), 0.25f * float((i - 1) / 4)};
    Make();
    // The installed pointer refers to a local object, so it is taken back before that object goes
    // out of scope.
    InstallLightModels(nullptr);

    ASSERT_TRUE(res.BallMeshes[0]);
    const std::vector<MeshVertex> plain = MeshVertices(*res.BallMeshes[0]);
    for (int i : {1, 6, 16}) {
        ASSERT_TRUE(res.BallMeshes[size_t(i)]) << i;
        const std::vector<MeshVertex> cell = MeshVertices(*res.BallMeshes[size_t(i)]);
        ASSERT_EQ(cell.size(), plain.size());
        const Vec2 offset = res.DrawnBalls.Ball(i).FaceUVs[0];
        // Each ball's mesh is the plain sphere with its texture coordinates shrunk to a quarter
        // and moved to its cell: a plain u of 0.5 becomes 0.375 on ball 6. Comparing by index
        // needs the same vertex order in both meshes; every 37th vertex is sampled.
        for (size_t k = 0; k < cell.size(); k += 37) {
            EXPECT_FLOAT_EQ(cell[k].u, plain[k].u * 0.25f + offset.x);
            EXPECT_FLOAT_EQ(cell[k].v, plain[k].v * 0.25f + offset.y);
        }
    }
    EXPECT_FALSE(res.ReflectionMesh);
    EXPECT_TRUE(res.CueMesh);
    ASSERT_TRUE(res.rectmesh);
    EXPECT_EQ(res.rectmesh->GetNumFaces(), 2);
    EXPECT_TRUE(res.TableMesh);
    for (int16_t m : {1, 2, 3}) EXPECT_TRUE(res.MaterialInUse.at(size_t(m))) << m;
    EXPECT_FLOAT_EQ(res.StockMaterials[5].Diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(res.StockMaterials[5].Power, 100);
    EXPECT_FLOAT_EQ(res.StockMaterials[2].Ambient.r, 0);

    EXPECT_EQ((std::array{cue.TipRadius, cue.ProfileRadii[0], cue.ProfileRadii[1], cue.ProfileRadii[2],
                          cue.ButtRadius, cue.CueLength}),
              (std::array{0.006f, 0.006f, 0.0062f, 0.017f, 0.018f, 1.6f}));
    EXPECT_EQ(models.loads, 1);
    EXPECT_TRUE(res.RefreshPanel);
    // The caches are written beside the other data.
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("cue.scn")));
    EXPECT_TRUE(QFile::exists(folders.dataFolder + QStringLiteral("quarter.scn")));
    EXPECT_TRUE(ReportedErrors().isEmpty()) << ReportedErrors().join(QStringLiteral("; ")).toStdString();
}

TEST_F(ResourcesTest, ReflectionMeshOnlyWithReflections) {
    withReflections = true;
    Make();
    EXPECT_TRUE(res.ReflectionMesh);
}

TEST_F(ResourcesTest, BallDetailSetsTheSphereRings) {
    for (int16_t detail : {int16_t(20), int16_t(32)}) {
        SCOPED_TRACE(detail);
        switches.BallDetail = detail;
        Make();
        // The set merges equal floats, so the count comes out right only if all vertices of a ring
        // share exactly the same z. A detail of 20 must give 21 heights, and 32 must give 33.
        std::set<float> heights;
        for (const MeshVertex& v : MeshVertices(*res.BallMeshes[0])) heights.insert(v.z);
        // Rings 0 to detail, the two halves meeting at the middle ring.
        EXPECT_EQ(heights.size(), size_t(detail + 1));
    }
}

TEST_F(ResourcesTest, TableMeshKeptUntilAnotherTableLoads) {
    Make();
    const MeshPtr first = res.TableMesh;
    ASSERT_TRUE(first);
    res.MaterialInUse[4] = true;  // a mark that a rebuild from scratch would not make
    Make();
    EXPECT_EQ(res.TableMesh, first);
    EXPECT_TRUE(res.MaterialInUse[4]);

    TableMarks marks;
    ResourceContext ctx{*engine, *pool, *fonts, *views};
    RenderTableDrawing drawing(res, marks, ctx);
    drawing.DropTableMesh();
    // The flags are cleared by hand so that a true flag afterwards can only come from the new
    // build.
    res.MaterialInUse.assign(5, false);
    Make();
    ASSERT_TRUE(res.TableMesh);
    EXPECT_NE(res.TableMesh, first);
    EXPECT_TRUE(res.MaterialInUse[1]);
}

TEST_F(ResourcesTest, TableMeshKeptOneDeepWhileAnotherTableIsPictured) {
    Make();
    const MeshPtr table = res.TableMesh;
    const std::vector<bool> flags = res.MaterialInUse;
    TableMarks marks;
    ResourceContext ctx{*engine, *pool, *fonts, *views};
    RenderTableDrawing drawing(res, marks, ctx);
    drawing.KeepTableMesh();

    // A thumbnail's table of one material-4 triangle.
    clsscene other;
    // Addskin opens the skin for material 4, each Continueskin adds one corner by the index
    // addvert returned, and UpdateSkins comes last, before the mesh is built.
    other.Addskin(4, false, 0);
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}})
        other.Continueskin(static_cast<int16_t>(other.addvert(p)), Vec2{p.x, p.y}, Vec3{});
    other.UpdateSkins(true);
    drawing.BuildTableMesh(other);
    ASSERT_TRUE(res.TableMesh);
    EXPECT_EQ(res.TableMesh->GetNumFaces(), 1);

    // Restoring must bring back the material flags along with the mesh, since building the other
    // table works on the same resources.
    drawing.RestoreTableMesh();
    EXPECT_EQ(res.TableMesh, table);
    EXPECT_EQ(res.MaterialInUse, flags);
}

TEST_F(ResourcesTest, ComposePageGetsItsBackground) {
    platform::WebBrowser browser;
    // The first Make runs before the browser has been given a page and must pass without an error.
    // The second finds a page and sets its background.
    compose = &browser;
    Make();
    EXPECT_TRUE(ReportedErrors().isEmpty());
    ShowTestPage(browser, QStringLiteral("hello"));
    Make();
    EXPECT_EQ(browser.Document()->Body()->style(QStringLiteral("backgroundColor")), QStringLiteral("#a0a0a0"));
}

TEST_F(ResourcesTest, AFaultKeepsWhatWasBuilt) {
    Make();
    const MeshPtr table = res.TableMesh;
    // Without a scene the second Make fails part-way. The 17 ball meshes, the plain one and 16
    // numbered ones, are emptied first, so a null mesh afterwards shows that the balls were not
    // reached. The table mesh from the first Make must survive.
    inPlay.Scene.reset();
    res.BallMeshes.assign(17, nullptr);
    Make();
    EXPECT_EQ(ReportedErrors(),
              QStringList{QStringLiteral("Object variable or With block variable not set at 0 in makeresources")});
    // The stock materials came before the fault; the balls after it.
    EXPECT_FLOAT_EQ(res.StockMaterials[1].Power, 30);
    EXPECT_FALSE(res.BallMeshes[0]);
    EXPECT_EQ(res.TableMesh, table);
}

}  // namespace
}  // namespace render_test
