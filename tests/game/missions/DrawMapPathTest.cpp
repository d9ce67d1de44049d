// The route line on a small fixture: an L-shaped road ("Road" area) around a field
// ("Grass"), a car with the line at one end of the road and the target at the other.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/testing/Harness.h"
#include "game/missions/DrawMapPath.h"

namespace {

using eng::Vec3;

// The two road rectangles meet along z = 6 between x = 34 and x = 40, and the grass fills the
// inside of the bend, so a straight line from the car to the goal would cross it. Idle has no
// Target, and its line starts with two preset points that a refresh would replace. Idle also
// stands after Car in the list, which the check of the published instance relies on.
const char* kFixture = R"({"objects": [
  {"name": "Ground", "components": [{"type": "NavMeshSurface", "areas": ["Road", "Grass"], "rects": [
     {"area": "Road", "min": [0, 0], "max": [40, 6]},
     {"area": "Road", "min": [34, 6], "max": [40, 40]},
     {"area": "Grass", "min": [0, 6], "max": [34, 40]}]}]},
  {"name": "Goal", "position": [37, 0, 38]},
  {"name": "Car", "position": [2, 0, 3], "components": [
     {"type": "LineRenderer"}, {"type": "NavMeshAgent"},
     {"type": "DrawMapPath", "Target": "Goal", "line": "Car", "agent": "Car"}]},
  {"name": "Idle", "position": [20, 0, 3], "components": [
     {"type": "LineRenderer", "positions": [[1, 0, 1], [2, 0, 2]]},
     {"type": "DrawMapPath", "line": "Idle"}]}
]})";

// Googletest builds a new fixture for each test, so log counts and frame counts start afresh. The
// two pointers are borrowed from the loaded scene.
class RouteLine : public GameHarness {
 protected:
  void SetUp() override {
    h.AddScene("Fixture", [](eng::Scene& s) {
      std::string error;
      bool ok = eng::SceneLoader::LoadSceneJson(eng::Json::parse(kFixture), "fixture", s, &error);
      EXPECT_TRUE(ok) << error;
      return ok;
    });
    // A fatal failure here ends SetUp and skips the test body, so the lookups below never run on a
    // scene that did not load.
    ASSERT_TRUE(h.LoadScene("Fixture"));
    car = h.Find("Car")->GetComponent<game::DrawMapPath>();
    line = h.Find("Car")->GetComponent<eng::LineRenderer>();
  }
  void ExpectNear(Vec3 a, Vec3 b) { EXPECT_LT(Vec3::Distance(a, b), 1e-3f) << a.x << "," << a.z << " vs " << b.x << "," << b.z; }

  game::DrawMapPath* car = nullptr;
  eng::LineRenderer* line = nullptr;
};

TEST_F(RouteLine, DrawsTheRoadRouteEveryThirdFrame) {
  // Two frames must leave everything untouched; the third triggers the first refresh.
  h.Step(2);
  EXPECT_EQ(line->positionCount(), 0);
  EXPECT_EQ(h.LogCount("time>"), 0);
  h.Step(1);
  EXPECT_EQ(h.LogCount("time>"), 1);
  EXPECT_EQ(h.LogCount("path>"), 1);
  ASSERT_GE(line->positionCount(), 3);  // around the corner of the L, not across the grass
  ExpectNear(line->GetPosition(0), {2, 0, 3});
  ExpectNear(line->GetPosition(line->positionCount() - 1), {37, 0, 38});
  for (int i = 0; i < line->positionCount(); ++i) {
    Vec3 p = line->GetPosition(i);
    // A corner passes if it lies in either leg of the L, with 0.01 of slack at the edges z = 6 and
    // x = 34.
    EXPECT_TRUE(p.z <= 6.01f || p.x >= 33.99f) << "corner " << i << " is on the grass";
  }
  EXPECT_EQ(car->totalPositions, line->positionCount());
  EXPECT_EQ(car->agent->path.corners.size(), static_cast<size_t>(line->positionCount()));
  EXPECT_EQ(car->RoadArea, 1 << 1);  // "Road" is area 1 after "Walkable"
  h.Step(3);
  EXPECT_EQ(h.LogCount("time>"), 2);
}

TEST_F(RouteLine, OffTheRoadTheLastRouteStaysAndBackOnItIsRecomputed) {
  h.Step(3);
  // A copy, so the line can be compared with the first route after later refreshes.
  std::vector<Vec3> first = car->aa;
  ASSERT_FALSE(first.empty());
  car->transform().SetPosition({10, 0, 20});  // 14 units into the field
  h.Step(3);
  // Log counts add up over the test: still 1 means no second route was computed.
  EXPECT_EQ(h.LogCount("path>"), 1);
  ASSERT_EQ(line->positionCount(), static_cast<int>(first.size()));
  for (size_t i = 0; i < first.size(); ++i) ExpectNear(line->GetPosition(static_cast<int>(i)), first[i]);

  car->transform().SetPosition({20, 0, 7.5f});  // 1.5 off the road's edge: near enough
  h.Step(3);
  EXPECT_EQ(h.LogCount("path>"), 2);
  // Only z moves, from 7.5 to the road's edge at 6; x stays 20.
  ExpectNear(line->GetPosition(0), {20, 0, 6});  // the start snapped onto the road
}

TEST_F(RouteLine, WithoutATargetTheLineIsNeverRefreshed) {
  h.Step(30);
  auto* idle = h.Find("Idle")->GetComponent<eng::LineRenderer>();
  ASSERT_EQ(idle->positionCount(), 2);
  ExpectNear(idle->GetPosition(1), {2, 0, 2});
  EXPECT_EQ(h.Find("Idle")->GetComponent<game::DrawMapPath>()->totalPositions, 0);
  // 30 frames at one refresh per three give 10; a refreshing Idle would add its own entries.
  EXPECT_EQ(h.LogCount("time>"), 10);  // the car's line only
}

TEST_F(RouteLine, SetDestinationAtFirstDrawsAtOnceWithoutKeepingIt) {
  h.Step(3);
  std::vector<Vec3> kept = car->aa;
  car->SetDestinationAtFirst(h.Find("Idle"));
  // No frame is stepped after the call, so the line must already start at Idle's position, while
  // aa still begins at the car's.
  ExpectNear(line->GetPosition(0), {20, 0, 3});
  ExpectNear(line->GetPosition(line->positionCount() - 1), {37, 0, 38});
  EXPECT_EQ(car->aa.size(), kept.size());
  ExpectNear(car->aa.front(), {2, 0, 3});
  // The line created last is published.
  EXPECT_EQ(game::DrawMapPath::_instance.Get(), h.Find("Idle")->GetComponent<game::DrawMapPath>());
}

TEST_F(RouteLine, ResetTargetMakesTheRouteEndWhereTheCarIs) {
  h.Step(3);
  car->ResetTarget();
  // The new target shows only at the next refresh, three frames on.
  h.Step(3);
  for (int i = 0; i < line->positionCount(); ++i) ExpectNear(line->GetPosition(i), {2, 0, 3});
}

}  // namespace
