// The first road levels played with the throttle held and no steering, as a new player tries
// them: none can be finished that way (the tutorial road bends, the next levels bend and put
// hurdles across the line), in both road modes; and the tutorial's last message is gone by the
// time the car is through the finish however fast it came.
#include <gtest/gtest.h>

#include <string>

#include "MissionFixture.h"
#include "engine/testing/ScriptRunner.h"

namespace missiontest {
namespace {

struct HeldCase {
  int mode;
  int level;
};

class HeldThrottle : public GameScenes, public ::testing::WithParamInterface<HeldCase> {
 protected:
  void Start(int mode, int level) {
    game::SaveData& s = Record(mode, level);
    s.VehicleLevel = s.ArmyLevel = level;
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    h.Step(2);
  }
};

TEST_P(HeldThrottle, UpAloneDoesNotFinishTheLevel) {
  Start(GetParam().mode, GetParam().level);
  eng::ScriptResult r = eng::ScriptRunner(h).Run("hold Up\nwait 45\nrelease Up\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(Active("GameController/Canvas/LevelComplete"));
}

INSTANTIATE_TEST_SUITE_P(RoadLevels, HeldThrottle,
                         ::testing::Values(HeldCase{1, 1}, HeldCase{1, 2}, HeldCase{1, 3}, HeldCase{6, 1}, HeldCase{6, 2},
                                           HeldCase{6, 3}),
                         [](const auto& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
                         });

class TutorialRoad : public HeldThrottle {};

TEST_P(TutorialRoad, TheLastMessageIsGoneAtTheFinish) {
  Start(GetParam().mode, 1);
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "autopilot @Levels/Vehicles01/Route 22\nwait 20\n"
      "expect active @GameController/Canvas/LevelComplete\n"
      "expect inactive @Levels/Vehicles01/TutorialUI/Msg3\n"
      "expect inactive @Levels/Vehicles01/TutorialUI/Frame\n");
  EXPECT_TRUE(r.ok) << r.message;
}

INSTANTIATE_TEST_SUITE_P(RoadLevels, TutorialRoad, ::testing::Values(HeldCase{1, 1}, HeldCase{6, 1}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

}  // namespace
}  // namespace missiontest
