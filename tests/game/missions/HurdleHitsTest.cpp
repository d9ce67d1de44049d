// Hurdles on road level 3 driven by the keys: a barrier gives way instead of stopping the car,
// a counted hit shows itself (the counter pulses, the view shakes, the last forgiven hit is
// announced), and a level without hurdles shows no counter. The rule that one crash is one
// hit is tested on a fixed hurdle with the mission objects.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/missions/HitCounts.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/FollowCamera.h"

namespace missiontest {
namespace {

using game::GameManager;

class HurdleHits : public GameScenes {
 protected:
  void Hold(const char* key, double seconds) {
    h.HoldKey(key, true);
    h.RunSeconds(seconds);
    h.HoldKey(key, false);
  }
  game::HitCounts& Counter() { return *h.Find("GameController/Canvas/HUD/Hits")->GetComponent<game::HitCounts>(); }
};

// Up held from the start of road level 3: the first hurdle gives way (knocked over, the car
// goes on past it), the hit shows itself; the fallen barrier is debris that counts no more;
// the second hurdle is the last forgiven hit, announced on the HUD.
TEST_F(HurdleHits, AHurdleGivesWayAndEachHitShowsItself) {
  eng::GameObject* level = StartLevel(1, 3);
  ASSERT_TRUE(level);
  EXPECT_TRUE(Active("GameController/Canvas/HUD/Hits"));  // the level has hurdles
  kits::CarController* car = kits::CarKit::PlayerVehicle();
  ASSERT_TRUE(car);
  // Lined up 25 m before the first hurdle, square to it.
  eng::GameObject* first = h.Find("Levels/Vehicles03/Hurdle1");
  ASSERT_TRUE(first);
  const eng::Vec3 at = first->transform().position(), across = first->transform().forward();
  car->transform().SetPositionAndRotation({at.x - across.x * 25, 0.8f, at.z - across.z * 25},
                                          eng::Quat::LookRotation({across.x, 0, across.z}));
  h.Step(2);
  h.HoldKey("Up", true);
  ASSERT_TRUE(h.RunUntil([&] { return GameManager::Instance().Chance < 2; }, 60 * 10));
  EXPECT_GT(Counter().pulsing(), 0);
  kits::FollowCamera* view = eng::Camera::main()->GetComponent<kits::FollowCamera>();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->shaking());
  // The car keeps most of its speed and drives on past where the barrier stood.
  const float before = car->ForwardSpeed();
  h.Step(3);
  EXPECT_GT(car->ForwardSpeed(), 0.7f * before);
  h.HoldKey("Up", false);
  Hold("Down", 1.2);
  EXPECT_LT(first->transform().up().y, 0.5f);  // knocked over
  EXPECT_GT(eng::Vec3::Dot(car->transform().position() - at, across), 2.0f);
  EXPECT_EQ(GameManager::Instance().Chance, 1);
  EXPECT_FALSE(Active("GameController/Canvas/HUD/Hits/Warning"));

  // Reversed onto the fallen barrier: it is still solid, but no new crash.
  Hold("Down", 2.5);
  h.RunSeconds(1);
  EXPECT_EQ(GameManager::Instance().Chance, 1);

  // The second hurdle: the last forgiven hit.
  eng::GameObject* second = h.Find("Levels/Vehicles03/Hurdle2");
  ASSERT_TRUE(second);
  const eng::Vec3 at2 = second->transform().position(), across2 = second->transform().forward();
  car->transform().SetPositionAndRotation({at2.x - across2.x * 20, 0.8f, at2.z - across2.z * 20},
                                          eng::Quat::LookRotation({across2.x, 0, across2.z}));
  car->GetComponent<eng::Rigidbody>()->SetVelocity({});
  h.Step(2);
  h.HoldKey("Up", true);
  ASSERT_TRUE(h.RunUntil([&] { return GameManager::Instance().Chance == 0; }, 60 * 6));
  h.HoldKey("Up", false);
  EXPECT_TRUE(Active("GameController/Canvas/HUD/Hits/Warning"));
  EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
}

// Road level 1 has nothing to hit: no hit counter on its HUD.
TEST_F(HurdleHits, ALevelWithoutHurdlesShowsNoHitCounter) {
  ASSERT_TRUE(StartLevel(1, 1));
  h.Step(2);
  EXPECT_FALSE(Active("GameController/Canvas/HUD/Hits"));
}

}  // namespace
}  // namespace missiontest
