// Areas, neighbour links between polygons, and the nearest point on the mesh.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

// Compares the plan position only. Table rows for a neighbour at another height can then give
// their portal without saying at which height it lies.
void ExpectNearXZ(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The steps share one mesh and depend on their order: indices are handed out in sequence, so the
// later numbers hold only if exactly "Road" and "Grass" were added before.
TEST(NavMeshAreas, NamesMapToIndicesAndMasks) {
  NavMesh mesh;
  EXPECT_EQ(mesh.GetAreaFromName("Walkable"), 0);
  EXPECT_EQ(mesh.AddArea("Road"), 1);
  // Adding a known name returns its index and uses up no slot.
  EXPECT_EQ(mesh.AddArea("Road"), 1);
  ASSERT_GE(mesh.AddRect(0, 0, 1, 1, "Grass"), 0);  // a new name registers the area
  EXPECT_EQ(mesh.GetAreaFromName("Grass"), 2);
  EXPECT_EQ(mesh.GetAreaMask("Grass"), 1 << 2);
  EXPECT_EQ(mesh.GetAreaFromName("Lava"), -1);
  // An unknown name gives an empty mask, which matches no polygon, rather than a shift by -1.
  EXPECT_EQ(mesh.GetAreaMask("Lava"), 0);

  // Fills the slots that are left. The name carries the index, so "area31" further down is sure to
  // be the last one.
  for (int i = mesh.AreaCount(); i < NavMesh::kMaxAreas; ++i)
    ASSERT_EQ(mesh.AddArea("area" + std::to_string(i)), i);
  EXPECT_EQ(mesh.AddArea("one too many"), -1);
  std::string error;
  // AddRect registers new names itself, so it meets the same limit and has to pass the reason on.
  EXPECT_EQ(mesh.AddRect(0, 0, 1, 1, "one too many", 0, &error), -1);
  EXPECT_NE(error.find("at most 32"), std::string::npos) << error;
  // The highest area still works in a mask (its bit is the sign bit).
  ASSERT_GE(mesh.AddRect(5, 5, 6, 6, "area31"), 0);
  EXPECT_TRUE(mesh.SamplePosition({5.5f, 0, 5.5f}, 0.1f, mesh.GetAreaMask("area31")));
}

TEST(NavMeshBuild, RejectsBadPolygonsWithTheReason) {
  // The reason is a fragment of the expected error. In the "not convex at point 2" row the turn at
  // point 1 has cross product 4 * 1 - 0 * -3 = 4, while at point 2 it is -3 * 3 - 1 * -1 = -8; the
  // change of sign marks the dent.
  struct Case {
    std::vector<Vec3> points;
    const char* reason;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}}, "at least 3 points"},
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}}, "points 1 and 2 are at the same place"},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, "no area"},
      {{{0, 0, 0}, {4, 0, 0}, {1, 0, 1}, {0, 0, 4}}, "not convex at point 2"},
      // A five-pointed star turns the same way at every point but is not convex.
      {{{0, 0, 3}, {1.8f, 0, -2.4f}, {-2.9f, 0, 0.9f}, {2.9f, 0, 0.9f}, {-1.8f, 0, -2.4f}},
       "not convex (its edges cross)"},
  };
  for (const Case& c : cases) {
    // A new mesh per row, so that a count of 0 proves the rejected polygon left nothing behind.
    NavMesh mesh;
    std::string error;
    EXPECT_EQ(mesh.AddPolygon(c.points, "Walkable", &error), -1) << c.reason;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    EXPECT_EQ(mesh.PolygonCount(), 0);
  }
}

// Rectangle b placed next to a = [0,10]x[0,10]; which portal (if any) joins them.
TEST(NavMeshBuild, LinksSharedAndPartlySharedEdges) {
  // The rectangle and y describe b. Left and right are as seen when walking out of a: towards +X,
  // left is the end with the larger z; towards -Z, as in "below, partial", left is the end with
  // the larger x. There b spans x from -5 to 3 and a from 0 to 10, so the portal runs from 3 to 0.
  struct Case {
    const char* what;
    float minX, minZ, maxX, maxZ, y;
    bool linked;
    Vec3 left, right;  // portal leaving a
  } cases[] = {
      {"same edge", 10, 0, 20, 10, 0, true, {10, 0, 10}, {10, 0, 0}},
      {"longer neighbour", 10, -5, 20, 15, 0, true, {10, 0, 10}, {10, 0, 0}},
      {"shorter neighbour", 10, 2, 12, 4, 0, true, {10, 0, 4}, {10, 0, 2}},
      {"partial overlap", 10, 5, 20, 20, 0, true, {10, 0, 10}, {10, 0, 5}},
      {"below, partial", -5, -8, 3, 0, 0, true, {3, 0, 0}, {0, 0, 0}},
      {"corner touch only", 10, 10, 20, 20, 0, false, {}, {}},
      {"gap", 10.5f, 0, 20, 10, 0, false, {}, {}},
      {"too high to step up", 10, 0, 20, 10, 1.0f, false, {}, {}},
      {"small step", 10, 0, 20, 10, 0.1f, true, {10, 0, 10}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMesh mesh;
    int a = mesh.AddRect(0, 0, 10, 10);
    int b = mesh.AddRect(c.minX, c.minZ, c.maxX, c.maxZ, "Walkable", c.y);
    ASSERT_GE(b, 0);
    const auto& linksA = mesh.GetPolygon(a).links;
    const auto& linksB = mesh.GetPolygon(b).links;
    // A link must be missing on both sides; one left on either polygon would let a route cross in
    // one direction.
    if (!c.linked) {
      EXPECT_TRUE(linksA.empty());
      EXPECT_TRUE(linksB.empty());
      continue;
    }
    ASSERT_EQ(linksA.size(), 1u);
    ASSERT_EQ(linksB.size(), 1u);
    EXPECT_EQ(linksA[0].neighbour, b);
    EXPECT_EQ(linksB[0].neighbour, a);
    ExpectNearXZ(linksA[0].left, c.left);
    ExpectNearXZ(linksA[0].right, c.right);
    // Seen from the other side, left and right swap.
    ExpectNear(linksB[0].left, linksA[0].right);
    ExpectNear(linksB[0].right, linksA[0].left);
  }
}

TEST(NavMeshBuild, OneLongEdgeGetsAPortalPerNeighbour) {
  NavMesh mesh;
  int big = mesh.AddRect(0, 0, 30, 10);
  mesh.AddRect(0, 10, 10, 20);
  mesh.AddRect(20, 10, 30, 20);
  // Either winding of a polygon is accepted.
  mesh.AddPolygon(std::vector<Vec3>{{12, 0, 10}, {12, 0, 14}, {18, 0, 14}, {18, 0, 10}});
  // The top edge from x = 0 to 30 meets neighbours over 0..10, 12..18 and 20..30. Each overlap
  // needs its own link, as the stretches between them are open edge.
  EXPECT_EQ(mesh.GetPolygon(big).links.size(), 3u);
}

// Three pieces in a row along x: road, grass, then a road ramp. With grass masked out there is
// road on both sides of the gap, so a query has to pick the nearer one.
class NavMeshSample : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh.AddRect(0, 0, 10, 10, "Road");
    mesh.AddRect(10, 0, 20, 10, "Grass");
    // A ramp from height 0 at x=20 up to 5 at x=30.
    mesh.AddPolygon(std::vector<Vec3>{{20, 0, 0}, {30, 5, 0}, {30, 5, 10}, {20, 0, 10}}, "Road");
  }
  NavMesh mesh;
};

// Distances are measured in 3D and the limit is inclusive. From (-3,0,-4) the corner is exactly 5
// away, so 5 hits and 4.9 misses. With grass masked out, (14,0,5) is 4 from the road at x = 10 and
// 6 from the ramp at x = 20. The point above the ramp is 1 over a slope of 0.5, so its
// perpendicular foot is 0.4 along and 0.8 down: (25.4, 2.7, 5).
TEST_F(NavMeshSample, FindsTheNearestPointWithinTheDistance) {
  const int all = NavMesh::AllAreas, road = mesh.GetAreaMask("Road");
  struct Case {
    const char* what;
    Vec3 point;
    float maxDistance;
    int mask;
    bool hit;
    Vec3 position;
    const char* area;
  } cases[] = {
      {"above, close enough", {5, 1, 5}, 1.5f, all, true, {5, 0, 5}, "Road"},
      {"above, too far", {5, 1, 5}, 0.5f, all, false, {}, nullptr},
      {"exactly at the distance", {5, 1, 5}, 1.0f, all, true, {5, 0, 5}, "Road"},
      {"beside the edge", {-2, 0, 4}, 3, all, true, {0, 0, 4}, "Road"},
      {"beside a corner", {-3, 0, -4}, 5, all, true, {0, 0, 0}, "Road"},
      {"beside a corner, too far", {-3, 0, -4}, 4.9f, all, false, {}, nullptr},
      {"on grass", {15, 0, 5}, 0.1f, all, true, {15, 0, 5}, "Grass"},
      {"grass masked out", {14, 0, 5}, 6, road, true, {10, 0, 5}, "Road"},
      {"grass masked out, too far", {14, 0, 5}, 3.9f, road, false, {}, nullptr},
      {"ramp", {25, 2.5f, 5}, 0.1f, all, true, {25, 2.5f, 5}, "Road"},
      // Straight above the ramp, the nearest point lies up the slope (perpendicular).
      {"above the ramp", {25, 3.5f, 5}, 2, all, true, {25.4f, 2.7f, 5}, "Road"},
      {"no area in mask", {5, 0, 5}, 100, 0, false, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = mesh.SamplePosition(c.point, c.maxDistance, c.mask);
    ASSERT_EQ(hit.has_value(), c.hit);
    // Rows that expect no hit carry a null area and an empty position, which must not be compared.
    if (!hit) continue;
    ExpectNear(hit->position, c.position);
    // The reported distance runs from the query point to the snapped point, height included.
    EXPECT_NEAR(hit->distance, Vec3::Distance(c.point, c.position), 1e-4f);
    EXPECT_EQ(mesh.GetAreaName(hit->area), c.area);
  }
}

}  // namespace
}  // namespace eng
