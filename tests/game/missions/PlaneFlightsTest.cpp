// The plane levels are flown from strip to strip (or onto the carrier's deck): every level of
// the GamePlay scene's plane list is played by its script while each frame watches the
// aeroplane. Whenever it is on its wheels it is on a runway or a flight deck, never on the
// grass, the sand or in the sea; each touchdown after a flight is gentle; in the air it never
// stalls; a vehicle handed over after the landing keeps to its road. The coins hang on the
// route: the run picks up every one of them, and a level ending in a park point lands. The
// flight readouts' marker shows each of the level's targets in turn, in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "MissionFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/ChangePlayer.h"
#include "game/missions/Coin.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "kits/flight/FlightController.h"
#include "kits/flight/FlightHud.h"
#include "kits/vehicles/Autopilot.h"

namespace missiontest {
namespace {

class PlaneFlights : public GameScenes {};

TEST_F(PlaneFlights, EveryPlaneLevelsScriptLandsGentlyOnStripsAndDecksOnlyAndPicksUpEveryCoin) {
  const int levels = LevelCount(3);
  ASSERT_GE(levels, 6);
  for (int n = 1; n <= levels; ++n) {
    SCOPED_TRACE("plane level " + std::to_string(n));
    eng::GameObject* level = StartLevel(3, n);
    ASSERT_TRUE(level);
    auto* manager = level->GetComponent<game::LevelManager>();
    ASSERT_TRUE(manager && !manager->SpawnedPlayers.empty());
    auto* plane = dynamic_cast<kits::FlightController*>(kits::DrivableVehicle::On(*manager->SpawnedPlayers[0]));
    ASSERT_TRUE(plane) << level->name() << ": the first vehicle is the aeroplane";
    Paving runways(*level, {"Asphalt", "FlightDeck"});
    ASSERT_FALSE(runways.pieces.empty()) << level->name();
    CoinPickups* pickups = level->AddComponent<CoinPickups>();
    const int coins = static_cast<int>(level->GetComponentsInChildren<game::Coin>(true).size());
    const bool parks = !level->GetComponentsInChildren<game::ChangePlayer>(true).empty();
    auto huds = level->GetComponentsInChildren<kits::FlightHud>(true);
    ASSERT_EQ(huds.size(), 1u) << level->name();
    kits::FlightHud* hud = huds[0];
    ASSERT_FALSE(hud->targets.empty()) << level->name();
    std::vector<int> shown;  // the targets the marker pointed at, in turn
    std::optional<std::string> fault;
    int frames = 0, airborne = 0, landings = 0;
    const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
      ++frames;
      // Until the level ends (the first level's finish frame is a solid wall the aeroplane
      // flies into).
      if (fault || game::KVR_GameController::instance->levelOver()) return;
      const int next = hud->NextTargetIndex();
      if (next >= 0 && (shown.empty() || shown.back() != next)) shown.push_back(next);
      auto at = [&](const kits::DrivableVehicle& v, const std::string& what) {
        eng::Vec3 p = v.DriveTransform().position();
        fault = v.gameObject().name() + " " + what + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                std::to_string(p.z) + ") after " + std::to_string(frames / 60.0f) + " s";
      };
      const eng::Vec3 p = plane->DriveTransform().position();
      if (plane->isGrounded()) {
        // A second airborne means a real flight, not a bounce on the take-off run.
        if (airborne > 120) {
          ++landings;
          const float sink = plane->body()->velocity().y;
          if (sink < -3.0f) at(*plane, "touched down hard (" + std::to_string(sink) + " m/s)");
        }
        airborne = 0;
        // The fuselage over the runway; its wheels may stand two metres beyond the edge line.
        if (!runways.Under(p, 2.0f)) at(*plane, "stood on its wheels off the runways");
      } else {
        ++airborne;
        // Dropped onto its wheels at the start, or a bounce, is not flying.
        if (airborne > 60 && plane->isStalled()) at(*plane, "stalled");
      }
      // A ground vehicle that took over keeps to the road (leaving its spawn beside it).
      kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
      if (v && v != plane && !runways.Under(v->DriveTransform().position(), 9.0f)) at(*v, "left the road");
    });
    eng::ScriptResult r = eng::ScriptRunner(h).RunFile(MissionScriptPath(level->name()));
    h.engine().RemoveHook(hook);
    EXPECT_TRUE(r.ok) << level->name() << ": " << r.message;
    EXPECT_FALSE(fault) << level->name() << ": " << fault.value_or("");
    EXPECT_EQ(pickups->pickups, coins) << level->name() << ": " << pickups->pickups << " of " << coins
                                       << " coins picked up";
    std::vector<int> all(hud->targets.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    EXPECT_EQ(shown, all) << level->name() << ": the marker showed every target, in order";
    if (parks) {
      EXPECT_EQ(landings, 1) << level->name() << " ends in a park point: one landing";
    }
  }
}

}  // namespace
}  // namespace missiontest
