/*
 * Checks that the collision tree's inputs, the pocket records and the guide segments are drawn
 * correctly from a scene's skins, vertices and paths. Each test builds a small scene by hand, so
 * the expected results can be worked out from its coordinates. The tests that need a tree hand the
 * scene to the fixture, which stores its vertices and strips in the table before building. The
 * extracted lists are 1-based: slot 0 is filler, so an empty scene still gives a list of size 1.
 */
#include <gtest/gtest.h>

#include "physics/collision/cls_zone.h"
#include "physics/collision/zone_file.h"
#include "physics/load_design.h"
#include "physics/scene_for_play.h"
#include "physics/collision/zone_fixture.h"
#include "table_load_fixture.h"

namespace {

class SceneForPlayTest : public ::testing::Test, protected TableLoadFixture {
protected:
    // Makes scene current with its collision inputs taken, and builds its tree.
    const ClsZone& BuildFrom(std::shared_ptr<clsscene> scene) {
        // The vertices and strips must be in the table before BuildTableZones runs, since the call
        // takes no arguments. The returned reference points into InPlay().Zone, so finish with it
        // before building another scene.
        InPlay().Scene = scene;
        Table().CollisionVertices = GetVertexPositions(*scene);
        Table().CollisionStrips = GetCollisionStrips(*scene);
        BuildTableZones();
        return *InPlay().Zone;
    }

    // One collidable strip of n vertices (n - 2 triangles) zigzagging along x.
    static std::shared_ptr<clsscene> StripScene(int n) {
        auto scene = std::make_shared<clsscene>();
        std::vector<Vec3> points;
        // Pairs of points share an x: k = 0..3 gives (0, 0), (0, 0.1), (0.1, 0), (0.1, 0.1), and
        // each point after the second adds one triangle.
        for (int k = 0; k < n; ++k) points.push_back({0.1f * (k / 2), 0.1f * (k % 2), 0});
        AddSkinOver(*scene, points, 1);
        scene->UpdateSkins(true);
        return scene;
    }
};

}  // namespace

TEST_F(SceneForPlayTest, CollisionInputsComeFromCollidableSkinsOnly) {
    clsscene scene;
    const int16_t strip = AddSkinOver(scene, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0.5f}}, 3);
    // Added with a final false, this skin must yield no strip and must not stretch the box, which
    // its x of 10 to 11 would make obvious.
    AddSkinOver(scene, {{10, 0, 0}, {11, 0, 0}, {10, 1, 0}}, 4, false);
    const int16_t fan = AddSkinOver(
        scene, {{2, 2, 1}, {3, 2, 1}, {3, 3, 1}, {2, 3, 1}, {1.5f, 2.5f, 1}}, 5, true, true);
    scene.UpdateSkins(true);
    const SceneRecord& s = scene.Data();

    const std::vector<Vec3> positions = GetVertexPositions(scene);
    // Positions cover every vertex of the scene, including those of the skin left out of the
    // strips, so that the vertex indices copied into the strips stay valid.
    ASSERT_EQ(positions.size(), static_cast<size_t>(scene.verts()) + 1);
    for (int i = 1; i <= scene.verts(); ++i)
        EXPECT_TRUE(Vec3Equal(positions[i], scene.GetVertexPosition(i)));

    const std::vector<CollisionStrip> strips = GetCollisionStrips(scene);
    ASSERT_EQ(strips.size(), 3u);
    const int16_t skins[] = {strip, fan};
    for (int i = 1; i <= 2; ++i) {
        // Strips are numbered without gaps: strip 2 is the fan, although it is the third skin
        // added.
        const Skin& skin = s.Skins[skins[i - 1]];
        const CollisionStrip& c = strips[i];
        EXPECT_EQ(c.Indices, std::vector<int16_t>(skin.Indices.begin(),
                                                  skin.Indices.begin() + skin.VertexCount + 1));
        // A strip of n vertices has n - 2 triangles, plus the unused slot 0: the four-vertex strip
        // has planes 1 and 2 in a list of size 3.
        ASSERT_EQ(c.Planes.size(), static_cast<size_t>(skin.VertexCount) - 1);
        for (int k = 1; k <= skin.VertexCount - 2; ++k) {
            EXPECT_EQ(c.Planes[k].a, skin.Planes[k].a);
            EXPECT_EQ(c.Planes[k].d, skin.Planes[k].d);
        }
        EXPECT_EQ(c.MaterialIndex, skin.MaterialIndex);
        EXPECT_EQ(c.isfan, skin.isfan);
    }

    const ClsExtents box = SceneExtents(scene);
    EXPECT_TRUE(Vec3Equal(box.MinCorner(), {0, 0, 0}));
    // The fan supplies all three maxima, 3, 3 and 1; the strip reaches only 1, 1 and 0.5.
    EXPECT_TRUE(Vec3Equal(box.MaxCorner(), {3, 3, 1}));

    const clsscene empty;
    EXPECT_EQ(GetCollisionStrips(empty).size(), 1u);
    // With nothing collidable the box keeps its empty marker instead of collapsing to a point at
    // the origin.
    EXPECT_EQ(SceneExtents(empty).XMin, ClsExtents::EmptyMin);
}

// Pins the split threshold from both sides: 21 vertices make 19 triangles and no children, 22 make
// 20 and four children.
TEST_F(SceneForPlayTest, NineteenTrianglesStayInTheRootTwentyGetFourChildren) {
    EXPECT_EQ(BuildFrom(StripScene(21)).ChildCount(), 0);
    const ClsZone& zone = BuildFrom(StripScene(22));
    ASSERT_EQ(zone.ChildCount(), 4);

    // Written and read back, the tree is the same.
    folders.WriteProgramFile(QStringLiteral("tables/strip.scn"), QByteArray(100, 'x'));
    // The strip.scn just written is 100 filler bytes, so the tree that is stored can only come
    // from zone.
    const QString file = WriteStoredZones(TablesPath(), QStringLiteral("strip.scn"), zone);
    const auto read = ReadZoneFile(file, Table());
    ExpectSameZone(zone, *read);
}

TEST_F(SceneForPlayTest, TrianglesOfTheMaterialNamedLeatherClaimTheirEdgesFirst) {
    // A ridge along A-B: the left skin runs it A -> B, the right one B -> A.
    for (bool withLeather : {true, false}) {
        SCOPED_TRACE(withLeather);
        // Materials are numbered from 1, so the right skin, material 2, gets the second name. Its
        // mixed case shows that the match ignores case.
        WriteMaterials({QStringLiteral("Cloth"),
                        withLeather ? QStringLiteral("LeAtHeR") : QStringLiteral("Rail")});
        loadmaterials();
        auto scene = std::make_shared<clsscene>();
        const int16_t a = static_cast<int16_t>(scene->addvert({0, 0, 1}));
        const int16_t b = static_cast<int16_t>(scene->addvert({0, 1, 1}));
        const int16_t l = static_cast<int16_t>(scene->addvert({-1, 0, 0}));
        const int16_t r = static_cast<int16_t>(scene->addvert({1, 0, 0}));
        const int16_t object = scene->AddObject(QStringLiteral("cushion"), 0, 0, 0, 0);
        scene->SetObjectInfo(object, QStringLiteral("cushion"), false, true, true);
        for (auto [material, corners] : {std::pair{int16_t(1), std::vector<int16_t>{a, b, l}},
                                         std::pair{int16_t(2), std::vector<int16_t>{b, a, r}}}) {
            // Continueskin takes no skin number, so each Addskin has to come directly before its
            // own corners.
            scene->Addskin(material, false, object);
            for (int16_t v : corners) scene->Continueskin(v, {0, 0}, {0, 0, 1});
        }
        scene->UpdateSkins(true);

        const ClsZone& zone = BuildFrom(scene);
        ASSERT_EQ(zone.PlaneCount(), 2);
        // Edge 1 is the shared ridge in both triangles, and just one of them may hold it as hot.
        // Normally the first triangle claims it; with leather on the second skin, the second
        // triangle does.
        EXPECT_EQ(zone.CollisionPlane(1).triangle(1).HotEdge(1), !withLeather);
        EXPECT_EQ(zone.CollisionPlane(2).triangle(1).HotEdge(1), withLeather);
    }
}

TEST_F(SceneForPlayTest, PocketsAimShortOfMiddlePocketsAndBeyondCornerPockets) {
    ctx.physics.BallRadius = 0.03f;
    clsscene scene;
    scene.addvert({5, 5, 5});  // no aim vertex: no pocket
    const int16_t middle = static_cast<int16_t>(scene.addvert({0.05f, 1, -0.05f}));
    // The middle pocket's aim vertex lies 0.1 from its centre along y. The expected aim y of 0.902
    // is 0.002 short of the vertex, on the pocket's side.
    scene.SetPocketAimPoint(middle, static_cast<int16_t>(scene.addvert({0.05f, 0.9f, 0.02f})));
    const int16_t corner = static_cast<int16_t>(scene.addvert({0.1f, -1, -0.05f}));
    // Here the vertex is 0.1 away on both axes, and the expected aim (0.21, -0.89) lies a tenth of
    // that beyond it.
    scene.SetPocketAimPoint(corner, static_cast<int16_t>(scene.addvert({0.2f, -0.9f, 0.02f})));

    const std::vector<PocketRecord> pockets = PocketRecords(scene);
    ASSERT_EQ(pockets.size(), 3u);
    struct Expected {
        Vec3 centre;
        float aimX, aimY, capture;
    };
    const Expected expected[] = {{{0.05f, 1, -0.05f}, 0.05f, 0.902f, 0.0968814f},
                                 {{0.1f, -1, -0.05f}, 0.21f, -0.89f, 0.1356872f}};
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const PocketRecord& p = pockets[i];
        const Expected& e = expected[i - 1];
        EXPECT_TRUE(Vec3Equal(p.Centre, e.centre));
        EXPECT_FLOAT_EQ(p.AimPoint.x, e.aimX);
        EXPECT_FLOAT_EQ(p.AimPoint.y, e.aimY);
        // The aim height is the ball's radius, not the 0.02 of the aim vertex.
        EXPECT_EQ(p.AimPoint.z, 0.03f);
        EXPECT_FLOAT_EQ(p.CaptureRadius, e.capture);
        EXPECT_FLOAT_EQ(p.CaptureRadiusSq, p.CaptureRadius * p.CaptureRadius);
        EXPECT_TRUE(Vec3Equal(p.SpareVector, {0, 0, 0}));
        EXPECT_EQ(p.SpareSingle, 0);
    }
    EXPECT_EQ(PocketRecords(clsscene()).size(), 1u);
}

TEST_F(SceneForPlayTest, GuideSegmentsJoinTheVerticesOfPathsOfKindZero) {
    clsscene scene;
    auto path = [&](std::initializer_list<Vec3> points, int16_t kind) {
        // extendpath names no path, so AddPath must open the new one before its vertices are
        // added.
        const int16_t p = scene.AddPath();
        for (const Vec3& v : points) scene.extendpath(static_cast<int16_t>(scene.addvert(v)));
        scene.Data().Paths[p].Kind = kind;
    };
    path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0);
    path({{5, 0, 0}, {6, 0, 0}}, 1);
    path({{7, 0, 0}}, 0);
    path({{2, 2, 0}, {3, 2, 0}}, 0);

    const std::vector<GuideSegment> segments = PathSegments(scene);
    // Three segments and slot 0: two from the three-vertex path, none from the path of kind 1 or
    // the single vertex, one from the last. No segment bridges two paths.
    ASSERT_EQ(segments.size(), 4u);
    const std::pair<Vec3, Vec3> expected[] = {
        {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{2, 2, 0}, {3, 2, 0}}};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(Vec3Equal(segments[i].Start, expected[i - 1].first)) << i;
        EXPECT_TRUE(Vec3Equal(segments[i].End, expected[i - 1].second)) << i;
    }
    EXPECT_EQ(PathSegments(clsscene()).size(), 1u);
}
