// The warning at the water's edge: every play-through that ends in water (a pond, the river,
// the harbour, the sea) shows it well before the loss, and the play-throughs that pass beside
// ponds and over the sea to their finish never show it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptRunner.h"
#include "game/core/GameManager.h"
#include "game/missions/WaterWarning.h"

namespace missiontest {
namespace {

struct WaterRun {
  const char* script;  // under assets/scripts/missions/
  int mode, level;
  bool intoWater;  // ends in the water: warned first; else never warned
};

class WaterWarningRuns : public GameScenes, public ::testing::WithParamInterface<WaterRun> {};

TEST_P(WaterWarningRuns, TheWarningComesSecondsBeforeTheWaterAndNeverOnTheWay) {
  const WaterRun& c = GetParam();
  RecordOpen(c.mode, c.level);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(1);
  auto* warning = eng::GameObject::FindObjectOfType<game::WaterWarning>();
  ASSERT_TRUE(warning);
  std::optional<int> warned, lost;
  int frame = 0;
  const int hook = h.engine().AddHook(eng::FramePhase::AfterUpdate, [&] {
    ++frame;
    if (warning->shown() && !warned) warned = frame;
    if (game::GameManager::Instance().GameStatus == "Loose" && !lost) lost = frame;
  });
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(eng::Application::assetsPath() + "/scripts/missions/" + c.script);
  h.RunSeconds(1);
  h.engine().RemoveHook(hook);
  ASSERT_TRUE(r.ok) << r.message;
  if (c.intoWater) {
    ASSERT_TRUE(lost) << "the run ends in the water";
    ASSERT_TRUE(warned) << "no warning before the water";
    EXPECT_GE(*lost - *warned, 45) << "warned only " << (*lost - *warned) / 60.0f << " s before";
  } else {
    EXPECT_FALSE(lost);
    EXPECT_FALSE(warned) << "warned after " << warned.value_or(0) / 60.0f << " s on a run that keeps to the way";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WaterWarningRuns,
    ::testing::Values(WaterRun{"hazards/AnimalWater.script", 2, 1, true},
                      WaterRun{"hazards/AnimalRiver.script", 2, 3, true},
                      WaterRun{"hazards/HarbourWater.script", 1, 6, true},
                      WaterRun{"hazards/PlaneSea.script", 3, 3, true},
                      WaterRun{"keys/Animal01.script", 2, 1, false}, WaterRun{"Animal02.script", 2, 2, false},
                      WaterRun{"Animal03.script", 2, 3, false}, WaterRun{"keys/Plane01.script", 3, 1, false},
                      WaterRun{"Plane02.script", 3, 2, false}, WaterRun{"Plane06.script", 3, 6, false}),
    [](const auto& info) {
      std::string name = info.param.script;
      name = name.substr(name.find('/') + 1);
      name = name.substr(0, name.find('.'));
      return name + (info.param.script[0] == 'k' ? "Keys" : "");
    });

}  // namespace
}  // namespace missiontest
