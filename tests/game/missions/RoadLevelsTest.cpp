// The town levels of the road vehicles on the real GamePlay scene: the route line leads over
// the roads to the current target, the pedestrians walk their pavements and never come near
// the level's play-through on any seed, and the bonus spot's drop opens the side-view car
// scene, which its script then drives to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/DrawMapPath.h"
#include "game/missions/LevelManager.h"
#include "game/missions/Pedestrian.h"
#include "game/missions/Waypoint.h"

namespace missiontest {
namespace {

float DistanceToSegment(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float len2 = dx * dx + dz * dz;
  float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// Put on a level's root: the nearest any pedestrian came to the vehicle the player drives, the
// most pedestrians alive at once, and how far any strayed from its pavement (the stretches
// between linked waypoints) or from the ground.
class PedestrianWatch : public eng::Component {
 public:
  float nearest = std::numeric_limits<float>::max();
  float offPavement = 0, offGround = 0;
  int most = 0;
  void Update() override {
    auto walkers = eng::GameObject::FindObjectsOfType<game::Pedestrian>();
    most = std::max(most, static_cast<int>(walkers.size()));
    for (game::Pedestrian* p : walkers) {
      const eng::Vec3 at = p->transform().position();
      float best = std::numeric_limits<float>::max();
      for (game::Waypoint* w : GetComponentsInChildren<game::Waypoint>(true))
        if (eng::Transform* next = w->GetNextWaypoint())
          best = std::min(best, DistanceToSegment(at, w->transform().position(), next->position()));
      offPavement = std::max(offPavement, best);
      offGround = std::max(offGround, std::abs(at.y));
    }
    game::LevelManager* lm = game::LevelManager::instance.Get();
    if (!lm || lm->currentActivePlayer >= static_cast<int>(lm->SpawnedPlayers.size())) return;
    eng::GameObject* vehicle = lm->SpawnedPlayers[lm->currentActivePlayer].Get();
    if (!vehicle) return;
    for (game::Pedestrian* p : walkers)
      nearest = std::min(nearest, eng::Vec3::Distance(p->transform().position(), vehicle->transform().position()));
  }
};

class RoadLevels : public GameScenes {
 protected:
  void Start(int mode, int level, unsigned seed = 1) {
    game::SaveData& s = Record(mode, level);
    s.VehicleLevel = s.ArmyLevel = level;
    eng::Random::InitState(seed);
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    h.Step(2);
  }
  bool OnRoad(const eng::NavMeshSurface& roads, eng::Vec3 p) const {
    for (const eng::NavRect& r : roads.rects)
      if (p.x >= r.min.x - 0.01f && p.x <= r.max.x + 0.01f && p.z >= r.min.y - 0.01f && p.z <= r.max.y + 0.01f) return true;
    return false;
  }
};

struct TownRun {
  const char* name;
  int mode, level;
  const char* levelObject;
  unsigned seed;
};

class TownPedestrians : public RoadLevels, public ::testing::WithParamInterface<TownRun> {};

TEST_P(TownPedestrians, WalkThePavementsClearOfThePlayThrough) {
  const TownRun& c = GetParam();
  Start(c.mode, c.level, c.seed);
  eng::GameObject* level = h.Find(std::string("Levels/") + c.levelObject);
  ASSERT_TRUE(level);
  PedestrianWatch* watch = level->AddComponent<PedestrianWatch>();
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(c.levelObject));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_GE(watch->most, 3) << "the town has people in it";
  EXPECT_GT(watch->nearest, 4.0f) << "a pedestrian came within reach of the car";
  EXPECT_LT(watch->offPavement, 2.5f) << "a pedestrian left the pavement (5 m wide)";
  EXPECT_LT(watch->offGround, 0.1f) << "a pedestrian floats or sinks";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TownPedestrians,
                         ::testing::Values(TownRun{"TownLoopSeed1", 1, 5, "Vehicles05", 1},
                                           TownRun{"TownLoopSeed7", 1, 5, "Vehicles05", 7},
                                           TownRun{"TownLoopSeed1234", 1, 5, "Vehicles05", 1234},
                                           TownRun{"ArmyTownLoopSeed99", 6, 5, "Vehicles05", 99},
                                           TownRun{"HarbourTownSeed1", 1, 6, "Vehicles06", 1},
                                           TownRun{"HarbourTownSeed42", 1, 6, "Vehicles06", 42},
                                           TownRun{"ArmyHarbourTownSeed3", 6, 6, "Vehicles06", 3}),
                         [](const ::testing::TestParamInfo<TownRun>& i) { return std::string(i.param.name); });

// The route line of the town loop: from the car over the roads (never across the park in the
// middle) to the finish gate, and it follows the car as it drives.
TEST_F(RoadLevels, TheRouteLineLeadsRoundTheLoopToTheFinish) {
  Start(1, 5);
  eng::GameObject* lineObject = h.Find("Levels/Vehicles05/RouteLine");
  eng::GameObject* roadsObject = h.Find("Levels/Vehicles05/RoadNav");
  ASSERT_TRUE(lineObject && roadsObject);
  auto* line = lineObject->GetComponent<eng::LineRenderer>();
  auto* route = lineObject->GetComponent<game::DrawMapPath>();
  const auto* roads = roadsObject->GetComponent<eng::NavMeshSurface>();
  h.Step(3);
  ASSERT_GE(line->positionCount(), 4);
  eng::GameObject* car = game::LevelManager::instance->SpawnedPlayers.at(0).Get();
  auto near = [](eng::Vec3 a, eng::Vec3 b, float d) { return std::hypot(a.x - b.x, a.z - b.z) < d; };
  EXPECT_TRUE(near(line->GetPosition(0), car->transform().position(), 2.0f));
  EXPECT_TRUE(near(line->GetPosition(line->positionCount() - 1), route->Target->position(), 0.5f));
  float east = -1e9f;
  for (int i = 0; i < line->positionCount(); ++i) {
    EXPECT_TRUE(OnRoad(*roads, line->GetPosition(i))) << "corner " << i << " is off the roads";
    east = std::max(east, line->GetPosition(i).x);
  }
  EXPECT_GT(east, 50.0f) << "the way to the finish goes round by East Avenue";
  // Driven up Main Street and round the first corner, the line starts at the car again.
  eng::ScriptResult r = eng::ScriptRunner(h).Run("autopilot @Levels/Vehicles05/Route 13\nwait 8\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(near(line->GetPosition(0), car->transform().position(), 2.0f));
  EXPECT_GT(car->transform().position().x, 10.0f);
}

// In the harbour town each leg has its own route line, to its park point: after the car has
// parked at A the line of B leads from the motorbike to B.
TEST_F(RoadLevels, AfterTheHandOverTheRouteLineLeadsTheNextVehicleToTheNextParkPoint) {
  Start(1, 6);
  eng::LineRenderer* lineA = h.Find("Levels/Vehicles06/ParkA/RouteLine")->GetComponent<eng::LineRenderer>();
  h.Step(3);
  EXPECT_GE(lineA->positionCount(), 3);
  eng::ScriptResult r = eng::ScriptRunner(h).Run("autopilot @Levels/Vehicles06/RouteA 13\nautopilot wait 40\nwait 1\n");
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(game::LevelManager::instance->currentActivePlayer, 1);
  EXPECT_FALSE(Active("Levels/Vehicles06/ParkA"));
  ASSERT_TRUE(Active("Levels/Vehicles06/ParkB/RouteLine"));
  h.Step(3);
  eng::LineRenderer* lineB = h.Find("Levels/Vehicles06/ParkB/RouteLine")->GetComponent<eng::LineRenderer>();
  eng::GameObject* bike = game::LevelManager::instance->SpawnedPlayers.at(1).Get();
  eng::Vec3 parkB = h.Find("Levels/Vehicles06/ParkB/Point")->transform().position();
  ASSERT_GE(lineB->positionCount(), 3) << "High Street, then up Mill Lane";
  eng::Vec3 first = lineB->GetPosition(0), last = lineB->GetPosition(lineB->positionCount() - 1);
  EXPECT_LT(std::hypot(first.x - bike->transform().position().x, first.z - bike->transform().position().z), 2.0f);
  EXPECT_LT(std::hypot(last.x - parkB.x, last.z - parkB.z), 0.5f);
}

// The ramp beside Main Street leads to the deck; over its edge the car drops into the quarry
// and the side-view car scene opens, which the same script drives to its finish flag.
TEST_F(RoadLevels, TheQuarryDropOpensTheSideViewCarSceneWhichIsDrivenToTheFinish) {
  Start(1, 5);
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath("Vehicles05Bonus"));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(eng::SceneManager::GetActiveScene().name(), "Car2dGame");
  EXPECT_TRUE(h.LogContains("Car2dGame: finished"));
  EXPECT_FALSE(h.LogContains("check_Dropping: the scene"));
}

}  // namespace
}  // namespace missiontest
