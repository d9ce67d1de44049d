// A car's exit points and routes, computed when its level is created: 24 beyond the wall on
// the nose side and, shifted by 14 against the road, on the tail side; one leg per waypoint
// with duration = distance / 174 x 0.65.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/parkingjam/MovementScript.h"
#include "ModeFixture.h"

namespace {

using eng::GameObject;
using eng::Vec3;

struct Park {
  GameObject* car = nullptr;
  game::MovementScript* ms = nullptr;
};

// A 40 x 40 car park with the road 24 beyond its walls, and one car at (5, 0, -3).
Park Build(eng::Scene& s, bool posX, bool posZ) {
  GameObject* level = GameObject::CreateIn(&s, "Level");
  auto make = [&](const std::string& name, Vec3 at) {
    GameObject* g = GameObject::CreateIn(&s, name);
    g->transform().SetParent(&level->transform(), false);
    g->transform().SetLocalPosition(at);
    return g;
  };
  GameObject* walls[4] = {make("WallTop", {0, 0, 20}), make("WallBottom", {0, 0, -20}), make("WallLeft", {-20, 0, 0}),
                          make("WallRight", {20, 0, 0})};
  GameObject* wps[4] = {make("WP0", {44, 0, 44}), make("WP1", {44, 0, -44}), make("WP2", {-44, 0, -44}),
                        make("WP3", {-44, 0, 74})};
  GameObject* car = make("Car", {5, 0, -3});
  GameObject* points = GameObject::CreateIn(&s, "Points");
  points->transform().SetParent(&car->transform(), false);
  GameObject* front = GameObject::CreateIn(&s, "Front");
  front->transform().SetParent(&points->transform(), false);
  GameObject* back = GameObject::CreateIn(&s, "Back");
  back->transform().SetParent(&points->transform(), false);
  car->SetActive(false);
  auto* ms = car->AddComponent<game::MovementScript>();
  ms->forwardAlongPositiveX = posX;
  ms->forwardAlongPositiveZ = posZ;
  ms->pointsObj = points;
  ms->points = {front, back};
  for (GameObject* w : walls) ms->parkingWalls.push_back(w);
  for (GameObject* w : wps) ms->waypointsArr.push_back(w);
  car->SetActive(true);  // set-up runs now
  return {car, ms};
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(MovementSetup, PlusXCarExitsRightForwardAndLeftBackwardWithOneLeg) {
  pjtest::RegisterEverything();
  eng::Harness h;
  Park p;
  h.AddScene("Park", [&](eng::Scene& s) { p = Build(s, true, false); return true; });
  ASSERT_TRUE(h.LoadScene("Park"));
  h.Step(1);
  ASSERT_TRUE(p.ms);
  // The exit points' container left the car for the world origin.
  EXPECT_EQ(p.ms->pointsObj->transform().parent(), nullptr);
  ExpectNear(p.ms->points[0]->transform().position(), {44, 0, -3});       // +X side, no shift
  EXPECT_NEAR(p.ms->points[0]->transform().eulerAngles().y, 180, 1e-3);
  ExpectNear(p.ms->points[1]->transform().position(), {-44, 0, -3 - 14});  // -X side, shifted 14
  EXPECT_NEAR(p.ms->points[1]->transform().eulerAngles().y, 0, 1e-3);
  ASSERT_EQ(p.ms->indexArr.size(), 2u);
  EXPECT_EQ(p.ms->indexArr[0], 1);
  EXPECT_EQ(p.ms->indexArr[1], 3);
  ASSERT_EQ(p.ms->time1.size(), 3u);  // exit -> WP1 -> WP2 -> WP3
  ASSERT_EQ(p.ms->time2.size(), 1u);  // exit -> WP3 only
  EXPECT_NEAR(p.ms->time1[0], (44 - 3) / 174.0f * 0.65f, 1e-5);  // (44,-3) to (44,-44)
  EXPECT_NEAR(p.ms->time2[0], (74 + 17) / 174.0f * 0.65f, 1e-5);  // (-44,-17) to (-44,74)
}

TEST(MovementSetup, PlusZCarHasFourLegsForwardAndTwoBackward) {
  pjtest::RegisterEverything();
  eng::Harness h;
  Park p;
  h.AddScene("Park", [&](eng::Scene& s) { p = Build(s, false, true); return true; });
  ASSERT_TRUE(h.LoadScene("Park"));
  h.Step(1);
  ExpectNear(p.ms->points[0]->transform().position(), {5, 0, 44});
  ExpectNear(p.ms->points[1]->transform().position(), {5 + 14, 0, -44});  // -Z side: shifted +14
  EXPECT_EQ(p.ms->time1.size(), 4u);
  EXPECT_EQ(p.ms->time2.size(), 2u);
  EXPECT_EQ(p.ms->indexArr[0], 0);
  EXPECT_EQ(p.ms->indexArr[1], 2);
}

}  // namespace
