// The first plane level flown on the keys, without the autopilot: the take-off, a short pull
// on the stick and straight flight reach the finish frame on every seed, and the flight
// readouts above the controls tell the player the speed, the height and the way to the
// finish all the way.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "kits/flight/FlightController.h"
#include "kits/flight/FlightHud.h"

namespace missiontest {
namespace {

class PlaneByHand : public GameScenes {};

TEST_F(PlaneByHand, LevelOneIsFlownToTheFinishOnTheKeysWithTheReadoutsFollowingTheFlight) {
  for (unsigned seed : {1u, 7u, 2026u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Record(3, 1);
    eng::Random::InitState(seed);
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    h.Step(1);
    eng::GameObject* readouts = h.Find("Levels/Plane01/LevelUI/Controls/Readouts");
    ASSERT_TRUE(readouts);
    auto* speed = h.Find("Levels/Plane01/LevelUI/Controls/Readouts/Speed")->GetComponent<eng::Text>();
    auto* height = h.Find("Levels/Plane01/LevelUI/Controls/Readouts/Height")->GetComponent<eng::Text>();
    ASSERT_TRUE(speed && height);
    auto* hud = readouts->GetComponent<kits::FlightHud>();
    eng::GameObject* finish = h.Find("Levels/Plane01/SkyFinish/Finish");
    ASSERT_TRUE(hud && finish && hud->marker && hud->markerText);
    std::optional<std::string> fault;
    float highest = 0, fastest = 0;
    const int hook = h.engine().AddHook(eng::FramePhase::AfterLateUpdate, [&] {
      kits::FlightController* plane = kits::FlightHud::PlayerAeroplane();
      // Until the level ends: the finish frame is solid, the aeroplane stops against it.
      if (fault || !plane || game::KVR_GameController::instance->levelOver()) return;
      highest = std::max(highest, plane->transform().position().y);
      fastest = std::max(fastest, plane->airSpeed());
      // The readouts were written in this frame's late update, from this frame's flight.
      const std::string wantSpeed = "SPEED " + std::to_string(std::lround(std::max(0.0f, plane->airSpeed()) * 3.6f)) + " km/h";
      const std::string wantHeight =
          "HEIGHT " + std::to_string(std::lround(std::max(0.0f, plane->transform().position().y))) + " m";
      if (speed->text != wantSpeed || height->text != wantHeight)
        fault = "the readouts say '" + speed->text + "' and '" + height->text + "' for " + wantSpeed + ", " + wantHeight;
      // The marker shows the way to the finish frame with its distance.
      const long metres = std::lround(eng::Vec3::Distance(finish->transform().position(), plane->transform().position()));
      if (hud->NextTarget() != finish || !hud->marker->gameObject().activeSelf() ||
          hud->markerText->text.find(std::to_string(metres) + " m") == std::string::npos)
        fault = "the marker says '" + hud->markerText->text + "' with the finish " + std::to_string(metres) + " m away";
      if (plane->transform().up().y < 0.5f) fault = "the aeroplane went over on its side or back";
    });
    eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath("keys/Plane01"));
    h.engine().RemoveHook(hook);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(fault) << fault.value_or("");
    EXPECT_NE(game::GameManager::Instance().GameStatus, "Loose");
    EXPECT_GT(highest, 15.0f) << "it flew";
    EXPECT_LT(highest, 60.0f) << "let go, it held its height instead of climbing away";
    EXPECT_GT(fastest * 3.6f, 120.0f);
  }
}

}  // namespace
}  // namespace missiontest
