/*
 * Checks how a scene's lists stay consistent when its geometry is measured, tidied, welded,
 * trimmed or joined to another scene. A test builds a small clsscene through its own adding calls,
 * runs the operation under test and then reads a SceneRecord snapshot. The snapshot has to be
 * taken after the operation, since it is a separate copy. Numbering starts at 1 and 0 stands for
 * no vertex or object, so an array trimmed to n entries has size n + 1. Welding and merging
 * renumber vertices, so the tests follow each kind of reference to its new number.
 */
#include <gtest/gtest.h>

#include "foundation/vector_math.h"
#include "foundation/window_services.h"
#include "scene/cls_scene.h"
#include "support/recording_window.h"
#include "scene_fixture.h"

namespace {

// A scene with the given vertices and one skin over all of them in order.
clsscene OneSkin(const std::vector<Vec3>& points, bool isfan) {
    clsscene scene;
    for (const Vec3& p : points) scene.addvert(p);
    scene.Addskin(1, isfan, 0);
    // The scene starts empty, so the points got the numbers 1 to n and the counter doubles as the
    // vertex number.
    for (size_t i = 1; i <= points.size(); ++i)
        scene.Continueskin(static_cast<int16_t>(i), Vec2{}, MakeVec3(0, 0, 1));
    return scene;
}

TEST(SkinUpkeepTest, CollinearCornersMakeADegenerateSkin) {
    // B, C and D on one line: the strip's second triangle (C, B, D) has no
    // normal; the fan's triangles (A, B, C) and (A, C, D) are sound.
    const std::vector<Vec3> abcd = {MakeVec3(0, 1, 0), MakeVec3(1, 0, 0), MakeVec3(2, 0, 0),
                                    MakeVec3(3, 0, 0)};
    struct Case {
        bool isfan;
        bool degenerate;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.isfan ? "fan" : "strip");
        clsscene scene = OneSkin(abcd, c.isfan);
        scene.UpdateSkins(false);
        const Skin s = scene.GetSceneData().Skins[1];
        EXPECT_EQ(s.Degenerate, c.degenerate);
        // Four corners make two triangles, and element 0 is unused. The degenerate strip keeps a
        // plane entry for its flat triangle too.
        EXPECT_EQ(s.Planes.size(), 3u);
    }
}

// In a strip the winding alternates. Here the corners of triangle 1 give a normal along -z, while
// corners 2, 3, 4 taken in order give +z, so every second triangle has to be turned for all three
// to agree.
TEST(SkinUpkeepTest, EveryTriangleOfAStripFacesTheSameSide) {
    clsscene scene = OneSkin({MakeVec3(0, 0, 0), MakeVec3(0, 1, 0), MakeVec3(1, 0, 0), MakeVec3(1, 1, 0),
                              MakeVec3(2, 0, 0)},
                             false);
    scene.UpdateSkins(true);
    const Skin s = scene.GetSceneData().Skins[1];
    EXPECT_FALSE(s.Degenerate);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // OneSkin supplied (0, 0, 1), so a -z normal here was written by UpdateSkins. Five
        // vertices make three triangles, whose normals go into entries 1 to 3.
        EXPECT_TRUE(Vec3Equal(s.Normals[i], MakeVec3(0, 0, -1)));
        EXPECT_EQ(s.Planes[i].c, -1.0f);
        EXPECT_EQ(s.Planes[i].d, 0.0f);
    }
    // The per-vertex normals past the triangles stay as given.
    EXPECT_TRUE(Vec3Equal(s.Normals[5], MakeVec3(0, 0, 1)));
    const ClsExtents& box = scene.SkinExtents()[1];
    EXPECT_EQ(box.XMax, 2.0f);
    EXPECT_EQ(box.YMin, 0.0f);
}

TEST(SkinUpkeepTest, UpdateSkinsTidiesTheSkinLists) {
    clsscene scene = OneSkin({MakeVec3(0, 0, 0), MakeVec3(1, 0, 0), MakeVec3(0, 1, 0), MakeVec3(1, 1, 0)},
                             false);
    // A strip whose last index repeats the one before.
    Skin& strip = scene.Data().Skins[1];
    // The strip now reads 1, 2, 3, 3. UpdateSkins drops the repeated end, leaving three vertices
    // and one triangle.
    strip.Indices[4] = 3;
    // A fan of exactly three vertices.
    scene.Addskin(2, true, 0);
    for (int16_t v : {1, 2, 3}) scene.Continueskin(v, Vec2{}, Vec3{});
    // An unfinished last skin.
    scene.Addskin(3, false, 0);
    // The empty skin counts until UpdateSkins runs, which then takes it off the end and leaves
    // two.
    ASSERT_EQ(scene.skins(), 3);

    scene.UpdateSkins(true);
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.SkinCount, 2);
    EXPECT_EQ(r.Skins[1].VertexCount, 3);
    EXPECT_EQ(r.Skins[1].Indices.size(), 4u);
    EXPECT_EQ(r.Skins[1].Planes.size(), 2u);
    EXPECT_EQ(r.Skins[2].Planes.size(), 2u);
    // The fan was given Vec3{} as its normals, so this one is computed: from (0, 0) to (1, 0) to
    // (0, 1) runs counter-clockwise and faces +z.
    EXPECT_TRUE(Vec3Equal(r.Skins[2].Normals[1], MakeVec3(0, 0, 1)));
    EXPECT_EQ(scene.SkinExtents().size(), 3u);
}

TEST(SkinUpkeepTest, VertIndexFindsTheHighestVertexWithinTheTolerance) {
    clsscene scene;
    for (const Vec3& p : {MakeVec3(0, 0, 0), MakeVec3(0.05f, 0, 0), MakeVec3(1, 0, 0), MakeVec3(0.5f, 0, 0)})
        scene.addvert(p);
    struct Case {
        Vec3 p;
        float tolerance;
        int16_t startat;
        int16_t expected;
    };
    // Vertices 1 to 4 lie at x = 0, 0.05, 1 and 0.5. With a tolerance of 0.1, vertices 1 and 2
    // both match and the higher number wins; a start at 3 passes both over, and 0 means nothing
    // was found.
    const Case cases[] = {
        {MakeVec3(0, 0, 0), 0.1f, 0, 2},
        {MakeVec3(0, 0, 0), 0.1f, 3, 0},
        {MakeVec3(0, 0, 0), 0.5f, 1, 2},   // exactly the tolerance away is not within
        {MakeVec3(0, 0, 0), 0.51f, 1, 4},
        {MakeVec3(0, 9, 0), 0.1f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        EXPECT_EQ(scene.vertIndex(c.p, c.tolerance, c.startat), c.expected);
    }
}

TEST(SkinUpkeepTest, OptimizeWeldsOntoTheLaterVertexAndReports) {
    RecordingWindow window;
    SetWindowServices(&window);
    clsscene scene;
    scene.addvert(MakeVec3(1, 1, 0));
    scene.addvert(MakeVec3(0, 0, 0));
    scene.addvert(MakeVec3(0.0005f, 0, 0));
    scene.addvert(MakeVec3(3, 0, 0));
    scene.addvert(MakeVec3(3.5f, 0, 0));  // exactly the tolerance from the one before
    scene.Addskin(1, false, 0);
    for (int16_t v : {1, 2, 4, 5}) scene.Continueskin(v, Vec2{}, Vec3{});
    scene.AddPath();
    for (int16_t v : {2, 3, 5}) scene.extendpath(v);
    scene.AddObject(QStringLiteral("o"), 0, 5, 3, 1);

    // Vertex 2 is welded onto 3 and removed, so 3, 4 and 5 become 2, 3 and 4. The second call
    // finds 3 and 3.5 exactly 0.5 apart, which is not within the tolerance, and changes nothing.
    scene.optimize(0.001f, true);
    scene.optimize(0.5f, false);
    // The services must stop pointing at the local window before it goes. This comes ahead of the
    // first ASSERT, because a failing one returns from the test at once.
    SetWindowServices(nullptr);

    const SceneRecord r = scene.GetSceneData();
    ASSERT_EQ(r.VertexCount, 4);
    EXPECT_EQ(r.Vertices[2].Position.x, 0.0005f);
    EXPECT_EQ(UsedIndices(r.Skins[1].Indices, 4), (std::vector<int16_t>{1, 2, 3, 4}));
    // Entries 2, 3, 5 become 3, 3, 5 by the weld and 2, 2, 4 by the renumbering. The repeat stays
    // in the path.
    EXPECT_EQ(UsedIndices(r.Paths[1].Indices, 3), (std::vector<int16_t>{2, 2, 4}));
    EXPECT_EQ(r.Objects[1].ip1, 4);
    EXPECT_EQ(r.Objects[1].ip2, 2);
    // Both boxes count the one vertex the first call removed; the second call, passed false, adds
    // no box.
    ASSERT_EQ(window.boxes.size(), 2u);
    EXPECT_EQ(window.boxes[0].prompt, QStringLiteral("Removed 1 Vertices"));
    EXPECT_EQ(window.boxes[1].prompt, QStringLiteral("deleted unused 1 Vertices"));
    EXPECT_EQ(window.boxes[1].buttons, 0);
}

TEST(SkinUpkeepTest, OptimizeFollowsAChainOfWeldsToTheVertexThatStays) {
    // 1 lies near 2 and 2 near 3, but 1 not near 3: every reference must end
    // on the vertex that stays, not on one that was deleted.
    clsscene scene;
    for (float x : {0.0f, 0.6f, 1.2f, 5.0f}) scene.addvert(MakeVec3(x, 0, 0));
    scene.AddPath();
    for (int16_t v : {1, 4, 2, 3}) scene.extendpath(v);

    scene.optimize(1.0f);
    const SceneRecord r = scene.GetSceneData();
    // Vertices 1 and 2 both end on 3, which then becomes 1, while 4 becomes 2. The path 1, 4, 2, 3
    // therefore reads 1, 2, 1, 1.
    ASSERT_EQ(r.VertexCount, 2);
    EXPECT_EQ(r.Vertices[1].Position.x, 1.2f);
    EXPECT_EQ(UsedIndices(r.Paths[1].Indices, 4), (std::vector<int16_t>{1, 2, 1, 1}));
}

TEST(SkinUpkeepTest, OptimizeKeepsAPocketAimingAtTheWeldedPoint) {
    // The pocket (1) aims at vertex 2, which is welded onto vertex 4; vertex 3
    // slides into 2's place, and the aim must not follow it there.
    clsscene scene;
    for (float x : {0.0f, 1.0f, 3.0f, 1.0f}) scene.addvert(MakeVec3(x, 0, 0));
    scene.SetPocketAimPoint(1, 2);

    scene.optimize(0.01f);
    const SceneRecord r = scene.GetSceneData();
    ASSERT_EQ(r.VertexCount, 3);
    // The aim goes from 2 to 4 by the weld, then to 3 as the numbers close up. Left at 2, it would
    // point at the vertex from x = 3.
    ASSERT_EQ(r.Vertices[1].AimVertex, 3);
    EXPECT_EQ(r.Vertices[3].Position.x, 1.0f);
}

TEST(SkinUpkeepTest, OptimizeKeepsTheHeadFootAndBudsOnTheirPoints) {
    // Vertices 1 and 2 weld below the foot (3) and the head (5); the bud's
    // origin is welded itself (4 onto 6).
    clsscene scene;
    for (float x : {0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 2.0f}) scene.addvert(MakeVec3(x, 0, 0));
    scene.footvert(3);
    scene.headvert(5);
    scene.AddBud(4);
    scene.BudAt(5);
    scene.BudUp(3);

    scene.optimize(0.001f);
    const SceneRecord r = scene.GetSceneData();
    // Vertices 1 and 4 go, so 2, 3, 5 and 6 become 1, 2, 3 and 4. Foot and head must move down
    // with them, to 2 and 3.
    ASSERT_EQ(r.VertexCount, 4);
    EXPECT_EQ(r.Vertices[size_t(r.footvert)].Position.x, 1.0f);
    EXPECT_EQ(r.Vertices[size_t(r.headvert)].Position.x, 3.0f);
    // The origin moves from 4 to 6 by the weld and back to 4 by the renumbering.
    EXPECT_EQ(r.Buds[1].Origin, 4);
    EXPECT_EQ(r.Vertices[4].Position.x, 2.0f);
    EXPECT_EQ(r.Buds[1].At, r.headvert);
    EXPECT_EQ(r.Buds[1].Up, r.footvert);
}

TEST(SkinUpkeepTest, ShrinkArraysTrimsToTheCounts) {
    clsscene scene = OneSkin({MakeVec3(0, 0, 0), MakeVec3(1, 0, 0), MakeVec3(0, 1, 0)}, true);
    scene.Addskin(1, false, 0);
    scene.Continueskin(1, Vec2{}, Vec3{});
    scene.Data().Paths.resize(7);

    scene.ShrinkArrays();
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.Vertices.size(), 4u);
    EXPECT_EQ(r.Skins.size(), 3u);
    // No path was added, yet the seven slots remain: ShrinkArrays leaves the path array alone.
    EXPECT_EQ(r.Paths.size(), 7u);
    struct Sizes {
        size_t indices, texCoords, normals, flags, planes;
    };
    // Per-vertex arrays hold the vertex count plus one, per-triangle arrays the vertex count less
    // two, plus one. The second skin has a single vertex, so its triangle count stops at 0 rather
    // than going to -1.
    const Sizes expected[] = {{4, 4, 4, 2, 2}, {2, 2, 2, 1, 1}};
    for (int si = 1; si <= 2; ++si) {
        SCOPED_TRACE(si);
        const Skin& s = r.Skins[si];
        const Sizes& e = expected[si - 1];
        EXPECT_EQ(s.Indices.size(), e.indices);
        EXPECT_EQ(s.TexCoords.size(), e.texCoords);
        EXPECT_EQ(s.Normals.size(), e.normals);
        EXPECT_EQ(s.TriangleFlags.size(), e.flags);
        EXPECT_EQ(s.Planes.size(), e.planes);
    }
}

TEST(SkinUpkeepTest, MergeSceneAppendsAndRenumbers) {
    clsscene scene;
    for (int i = 0; i < 10; ++i) scene.addvert(MakeVec3(static_cast<float>(i), 0, 0));
    scene.AddObject(QStringLiteral("base"), 0, 0, 0, 0);
    scene.AddBud(1);

    clsscene part;
    for (int i = 0; i < 4; ++i) part.addvert(MakeVec3(0, static_cast<float>(i), 1));
    part.SetPocketAimPoint(1, 2);
    part.AddObject(QStringLiteral("leaf"), 0, 1, 2, 3);
    part.AddObject(QStringLiteral("leaf2"), 0, 0, 0, 0);
    part.Addskin(5, true, 1);
    for (int16_t v : {1, 2, 3, 4}) part.Continueskin(v, Vec2{}, Vec3{});
    part.Addskin(5, true, 0);
    for (int16_t v : {1, 2, 3}) part.Continueskin(v, Vec2{}, Vec3{});
    part.AddBud(1);
    part.BudAt(2);
    part.BudUp(3);
    part.AddPath();

    // The part's numbers move up by what scene already holds: vertices by 10, objects by 1.
    // References to vertex or object 0 stay 0, apart from Copyof.
    scene.MergeScene(part);
    const SceneRecord r = scene.GetSceneData();
    EXPECT_EQ(r.VertexCount, 14);
    EXPECT_EQ(r.SkinCount, 2);
    EXPECT_EQ(r.ObjectCount, 3);
    EXPECT_EQ(r.BudCount, 2);
    // The part's path, which has no vertices, is not carried over.
    EXPECT_EQ(r.PathCount, 0);
    EXPECT_EQ(r.LightCount, 1);

    EXPECT_EQ(UsedIndices(r.Skins[1].Indices, 4), (std::vector<int16_t>{11, 12, 13, 14}));
    EXPECT_TRUE(r.Skins[1].Selected);
    EXPECT_TRUE(r.Skins[1].isfan);
    EXPECT_EQ(r.Skins[1].ObjectIndex, 2);
    EXPECT_EQ(r.Skins[2].ObjectIndex, 0);

    EXPECT_EQ(r.Objects[2].ip1, 11);
    EXPECT_EQ(r.Objects[2].ip3, 13);
    EXPECT_EQ(r.Objects[2].Copyof, 1);  // moved on even though it named no object
    EXPECT_EQ(r.Objects[3].ip1, 0);
    EXPECT_EQ(r.Objects[3].Copyof, 1);

    // What was merged in arrives selected, while the vertices already there stay unselected, so
    // the boundary lies between 10 and 11.
    EXPECT_TRUE(r.Vertices[11].Selected);
    EXPECT_FALSE(r.Vertices[10].Selected);
    EXPECT_EQ(r.Vertices[11].AimVertex, 12);
    EXPECT_EQ(r.Vertices[12].AimVertex, 0);

    EXPECT_FALSE(r.Buds[1].BudFlag);
    EXPECT_TRUE(r.Buds[2].BudFlag);
    EXPECT_EQ(r.Buds[2].Origin, 11);
    EXPECT_EQ(r.Buds[2].At, 12);
    EXPECT_EQ(r.Buds[2].Up, 13);
}

}  // namespace
