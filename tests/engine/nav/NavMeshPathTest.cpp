// Routes: corners around obstacles, straight lines in the open, masked areas, partial paths.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace eng {
namespace {

using Corners = std::vector<Vec3>;

void ExpectCorners(const NavMeshPath& path, const Corners& expected) {
  ASSERT_EQ(path.corners.size(), expected.size()) << ::testing::PrintToString(path.corners.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("corner " + std::to_string(i));
    EXPECT_FLOAT_EQ(path.corners[i].x, expected[i].x);
    EXPECT_FLOAT_EQ(path.corners[i].y, expected[i].y);
    EXPECT_FLOAT_EQ(path.corners[i].z, expected[i].z);
  }
}

// A 30 x 30 yard with a 10 x 10 block in the middle, made of rectangles whose shared edges
// overlap only in part (the bottom strip borders both side pieces, the top is split off-centre).
NavMesh YardWithBlock() {
  NavMesh mesh;
  mesh.AddRect(0, 0, 30, 10);
  mesh.AddRect(0, 10, 10, 20);
  mesh.AddRect(20, 10, 30, 20);
  mesh.AddRect(0, 20, 13, 30);
  mesh.AddRect(13, 20, 30, 30);
  return mesh;
}

TEST(NavMeshPath, BendsExactlyAtTheBlockCorners) {
  const NavMesh mesh = YardWithBlock();
  struct Case {
    const char* what;
    Vec3 from, to;
    Corners corners;
  } cases[] = {
      {"straight across, left side shorter", {12, 0, 5}, {12, 0, 25},
       {{12, 0, 5}, {10, 0, 10}, {10, 0, 20}, {12, 0, 25}}},
      {"straight across, right side shorter", {19, 0, 25}, {18, 0, 5},
       {{19, 0, 25}, {20, 0, 20}, {20, 0, 10}, {18, 0, 5}}},
      {"diagonal, one bend", {2, 0, 8}, {25, 0, 25}, {{2, 0, 8}, {10, 0, 20}, {25, 0, 25}}},
      {"along the bottom, no bend", {1, 0, 1}, {29, 0, 9}, {{1, 0, 1}, {29, 0, 9}}},
      {"from above the ground", {12, 1.5f, 5}, {5, 0, 25}, {{12, 0, 5}, {10, 0, 10}, {5, 0, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshPath path = mesh.CalculatePath(c.from, c.to, NavMesh::AllAreas);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ExpectCorners(path, c.corners);
  }
}

TEST(NavMeshPath, OpenGroundGivesTwoCorners) {
  // A 4 x 4 grid of cells with a few merged into bigger rectangles.
  NavMesh mesh;
  mesh.AddRect(0, 0, 20, 10);
  mesh.AddRect(20, 0, 40, 20);
  mesh.AddRect(0, 10, 10, 40);
  mesh.AddRect(10, 10, 20, 20);
  mesh.AddRect(10, 20, 30, 30);
  mesh.AddRect(30, 20, 40, 40);
  mesh.AddRect(10, 30, 30, 40);
  struct Case {
    Vec3 from, to;
  } cases[] = {
      {{1, 0, 1}, {39, 0, 39}},  // through the grid corners at (10,10), (20,20), (30,30)
      {{1, 0, 2}, {38, 0, 39}},
      {{39, 0, 1}, {1, 0, 39}},
      {{5, 0, 35}, {35, 0, 5}},
  };
  for (const Case& c : cases) {
    NavMeshPath path = mesh.CalculatePath(c.from, c.to, NavMesh::AllAreas);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ExpectCorners(path, {c.from, c.to});
  }
  // Start and end in one polygon.
  ExpectCorners(mesh.CalculatePath({12, 0, 12}, {18, 0, 18}, NavMesh::AllAreas),
                {{12, 0, 12}, {18, 0, 18}});
}

// Two ways from the west pad to the east pad: a short one over grass through the middle and a
// long one over the road around the north. A pond pad is reachable only over grass.
class NavMeshMaskPath : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh.AddRect(0, 0, 10, 10, "Road");    // west pad
    mesh.AddRect(10, 0, 20, 10, "Grass");  // the short way
    mesh.AddRect(20, 0, 30, 10, "Road");   // east pad
    mesh.AddRect(0, 10, 10, 20, "Road");   // road north of the west pad
    mesh.AddRect(0, 20, 30, 30, "Road");   // road along the north
    mesh.AddRect(20, 10, 30, 20, "Road");  // back down to the east pad
    mesh.AddRect(15, -10, 20, 0, "Grass");   // grass down to the pond
    mesh.AddRect(15, -20, 20, -10, "Pond");  // pond pad
  }
  int Without(const char* area) const { return NavMesh::AllAreas & ~mesh.GetAreaMask(area); }
  NavMesh mesh;
};

TEST_F(NavMeshMaskPath, MaskedAreaForcesADetour) {
  NavMeshPath direct = mesh.CalculatePath({2, 0, 5}, {28, 0, 5}, NavMesh::AllAreas);
  EXPECT_EQ(direct.status, NavMeshPathStatus::PathComplete);
  ExpectCorners(direct, {{2, 0, 5}, {28, 0, 5}});

  NavMeshPath detour = mesh.CalculatePath({2, 0, 5}, {28, 0, 5}, Without("Grass"));
  EXPECT_EQ(detour.status, NavMeshPathStatus::PathComplete);
  ExpectCorners(detour, {{2, 0, 5}, {10, 0, 20}, {20, 0, 20}, {28, 0, 5}});
  EXPECT_GT(detour.Length(), direct.Length());
}

TEST_F(NavMeshMaskPath, CostlyAreaIsAvoidedWhenTheDetourIsCheaper) {
  ASSERT_TRUE(mesh.SetAreaCost(mesh.GetAreaFromName("Grass"), 10));
  EXPECT_FALSE(mesh.SetAreaCost(mesh.GetAreaFromName("Road"), 0.5f));
  NavMeshPath path = mesh.CalculatePath({2, 0, 5}, {28, 0, 5}, NavMesh::AllAreas);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_EQ(path.corners.size(), 4u);
  ASSERT_TRUE(mesh.SetAreaCost(mesh.GetAreaFromName("Grass"), 1.5f));
  EXPECT_EQ(mesh.CalculatePath({2, 0, 5}, {28, 0, 5}, NavMesh::AllAreas).corners.size(), 2u);
}

TEST_F(NavMeshMaskPath, UnreachableGoalGivesAPartialPathToTheClosestPoint) {
  // The pond pad lies beyond grass; without grass the route ends at the reachable point
  // nearest to it, the south-west corner of the east pad.
  NavMeshPath path = mesh.CalculatePath({5, 0, 25}, {17, 0, -15}, Without("Grass"));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectCorners(path, {{5, 0, 25}, {20, 0, 20}, {20, 0, 0}});

  // The goal's own area masked out: the goal snaps to the masked mesh if it is near enough.
  NavMeshPath snapped = mesh.CalculatePath({5, 0, 5}, {17, 0, -11}, Without("Pond"));
  EXPECT_EQ(snapped.status, NavMeshPathStatus::PathComplete);
  ExpectCorners(snapped, {{5, 0, 5}, {15, 0, 0}, {17, 0, -10}});

  // Start or end too far from the mesh (or from any area in the mask).
  for (auto [from, to, mask] : {std::tuple{Vec3{5, 0, 5}, Vec3{17, 0, -15}, Without("Pond")},
                                std::tuple{Vec3{5, 0, 5}, Vec3{50, 0, 50}, NavMesh::AllAreas},
                                std::tuple{Vec3{5, 10, 5}, Vec3{25, 0, 5}, NavMesh::AllAreas},
                                std::tuple{Vec3{5, 0, 5}, Vec3{25, 0, 5}, 0}}) {
    NavMeshPath invalid = mesh.CalculatePath(from, to, mask);
    EXPECT_EQ(invalid.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(invalid.corners.empty());
  }
}

TEST(NavMeshPath, StartOffTheMeshSnapsOn) {
  const NavMesh mesh = YardWithBlock();
  NavMeshPath path = mesh.CalculatePath({-1, 0, 12}, {12, 0, 31}, NavMesh::AllAreas);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ExpectCorners(path, {{0, 0, 12}, {12, 0, 30}});
}

TEST(NavMeshPath, CornersFollowTheHeightOfTheGround) {
  // Flat ground, a ramp up to a deck at height 2, then around a post on the deck.
  NavMesh mesh;
  mesh.AddRect(0, 0, 10, 10);
  mesh.AddPolygon(std::vector<Vec3>{{10, 0, 0}, {20, 2, 0}, {20, 2, 10}, {10, 0, 10}});
  mesh.AddRect(20, 0, 30, 4, "Walkable", 2);
  mesh.AddRect(20, 6, 30, 10, "Walkable", 2);
  mesh.AddRect(30, 0, 40, 10, "Walkable", 2);
  NavMeshPath path = mesh.CalculatePath({5, 0, 2}, {35, 2, 9}, NavMesh::AllAreas);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ExpectCorners(path, {{5, 0, 2}, {20, 2, 6}, {35, 2, 9}});
}

}  // namespace
}  // namespace eng
