/*
 * Checks that picked collision triangles are turned into debug triangles with the right corners,
 * hot edges and normal.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/vector_math.h"
#include "physics/collision/cls_collision_triangle.h"
#include "physics/simulation_state.h"
#include "physics/table_state.h"
#include "render/collision_probe.h"

TEST(CollisionProbeTest, PickedTrianglesCarryTheirCornersEdgesAndNormals) {
    TableState table;
    // Entry 0 is a filler, as vertices are numbered from 1.
    table.CollisionVertices = {Vec3{}, MakeVec3(0, 0, 0), MakeVec3(1, 0, 0), MakeVec3(0, 1, 0)};
    auto t = std::make_shared<ClsCollisionTriangle>();
    t->Setup(3, 1, 2, 0, table, 0, 0, 1);
    // Edges count from 1, so edge 2 appears as hot[1].
    t->HeatEdge(2);

    SimulationState simulation;
    simulation.PickedTriangles = {nullptr, t};
    simulation.PickedTriangleCount = 1;
    const std::vector<DebugTriangle> drawn = PickedDebugTriangles(simulation, table);
    ASSERT_EQ(drawn.size(), 1u);
    const DebugTriangle& d = drawn[0];
    EXPECT_EQ(d.corner[0].y, 1.0f);  // corner 1 is vertex 3
    EXPECT_EQ(d.corner[2].x, 1.0f);
    EXPECT_FALSE(d.hot[0]);
    EXPECT_TRUE(d.hot[1]);
    EXPECT_FALSE(d.hot[2]);
    EXPECT_EQ(d.normal.z, 1.0f);

    // The triangle is still in the list; the count alone decides what is drawn.
    simulation.PickedTriangleCount = 0;
    EXPECT_TRUE(PickedDebugTriangles(simulation, table).empty());
}
