// Each driving mode is seen under its own look of its scene's environment: the look named
// by the mode (town, farm, sea and sky, car park, race track, army base), not the scene's
// first, and no two modes share a sky.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "MissionFixture.h"
#include "engine/media/Environment.h"
#include "game/core/Modes.h"

namespace missiontest {
namespace {

class ModeLooks : public GameScenes {};

TEST_F(ModeLooks, EveryDrivingModePlaysUnderItsOwnLook) {
  std::set<std::tuple<float, float, float>> skies;
  for (const game::ModeInfo& mode : game::AllModes()) {
    if (!mode.Driving()) continue;
    SCOPED_TRACE(mode.name);
    RecordOpen(mode.number, 1);
    ASSERT_TRUE(h.LoadScene(mode.Parking() ? "ParkingMode" : "GamePlay"));
    h.Step(1);
    const eng::EnvironmentLook* look = eng::Environment::Current();
    ASSERT_TRUE(look) << "the scene has no environment";
    EXPECT_EQ(look->name, mode.name);
    skies.insert({look->skyZenith.r, look->skyZenith.g, look->skyZenith.b});
  }
  EXPECT_EQ(skies.size(), 6u) << "two modes share a sky";
}

}  // namespace
}  // namespace missiontest
