// The reward counter of the result panels and the tutorial's instruction panel, on a real
// scene: counting in real time while the game is paused, and the steps in order, out of
// order and during the pause between two messages.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/ui/Text.h"
#include "game/core/GameTutorial.h"

namespace missiontest {
namespace {

// Builds small scenes from JSON text to check the reward counter and the tutorial's messages over
// time. The counter test switches on a panel, sees the reward paid at once, then pauses the game
// and collects the figures shown frame by frame. The tutorial tests report steps through
// ShowInstruction and look at which objects are active just before and just after the three-second
// pause. Both read the result from the save record.
class Counters : public MissionTest {
 protected:
  std::string Text(const std::string& path) { return h.Find(path)->GetComponent<eng::Text>()->text; }
};

TEST_F(Counters, TheRewardIsPaidAndCountedInRealTimeWhileTheGameIsPaused) {
  Record(1, 1).Coins = 50;
  Play(MissionSceneText(R"(, {"name": "Panel", "active": false, "components": [{"type": "MoneyCounterAdd",
      "levelCompleteReward": 100, "rate": 0.1, "rewradMoneyText": ["Panel/Reward", "Panel/Balance"],
      "AllButton": "Panel/Buttons", "coinsSource": "Panel", "coinsCountSound": "coin"},
      {"type": "AudioSource", "playOnAwake": false}], "children": [
      {"name": "Reward", "components": [{"type": "Text"}]}, {"name": "Balance", "components": [{"type": "Text"}]},
      {"name": "Buttons", "active": false}]})"));
  // Half speed is set first so that the check for 1 below proves the panel restores the time
  // scale.
  eng::Time::SetTimeScale(0.5f);
  h.Find("Panel")->SetActive(true);
  // The whole reward is paid on activation, 50 + 100 = 150; the counting that follows is only
  // display.
  EXPECT_EQ(game::SaveData::Instance->Coins, 150);
  EXPECT_EQ(Saved("Coins"), 150);  // before any counting
  EXPECT_EQ(eng::Time::timeScale(), 1);
  eng::Time::SetTimeScale(0);  // the game pauses: the count goes on in real time

  std::vector<std::string> reward, balance;
  // Gives up after six seconds of frames if the buttons do not appear.
  for (int frame = 0; frame < 60 * 6 && !Active("Panel/Buttons"); ++frame) {
    h.Step(1);
    std::string r = Text("Panel/Reward"), b = Text("Panel/Balance");
    // A text is noted only when it changes, so a figure held over several frames counts once and
    // the empty text before counting is left out.
    if (!r.empty() && (reward.empty() || reward.back() != r)) reward.push_back(r);
    if (!b.empty() && (balance.empty() || balance.back() != b)) balance.push_back(b);
  }
  // The reward climbs by 33, and the last step is cut to 100 instead of overshooting to 132.
  EXPECT_EQ(reward, (std::vector<std::string>{"33", "66", "99", "100"}));
  ASSERT_EQ(balance.size(), 30u);
  // The balance climbs from 5 to 150 in thirty steps of 5.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(balance[i], std::to_string(5 * (i + 1)));
  EXPECT_TRUE(Active("Panel/Buttons"));
  EXPECT_TRUE(eng::AudioListener::pause());
  // Counting has not paid the reward a second time.
  EXPECT_EQ(game::SaveData::Instance->Coins, 150);
}

class Tutorial : public MissionTest {
 protected:
  game::GameTutorial& tut() { return *h.Find("Tutorial")->GetComponent<game::GameTutorial>(); }
  void Start() {
    Record(1, 1);
    Play(MissionSceneText(R"(, {"name": "Tutorial", "components": [{"type": "GameTutorial",
        "Instruction": ["Tutorial/Msg1", "Tutorial/Msg2", "Tutorial/Msg3"], "MsgPanel": "Tutorial/Frame"}],
        "children": [{"name": "Frame", "active": false}, {"name": "Msg1", "active": false},
                     {"name": "Msg2", "active": false}, {"name": "Msg3", "active": false}]})"));
  }
};

TEST_F(Tutorial, StepsInOrderShowTheNextMessageThreeSecondsLaterAndTheLastCompletes) {
  Start();
  EXPECT_TRUE(Active("Tutorial/Frame"));
  EXPECT_TRUE(Active("Tutorial/Msg1"));
  tut().ShowInstruction(1);
  EXPECT_FALSE(Active("Tutorial/Frame"));
  EXPECT_FALSE(Active("Tutorial/Msg1"));
  // 2.9 s and then 0.15 s bracket the three-second pause: nothing yet at 2.9, the message there by
  // 3.05.
  h.RunSeconds(2.9);
  EXPECT_FALSE(Active("Tutorial/Msg2"));
  h.RunSeconds(0.15);
  EXPECT_TRUE(Active("Tutorial/Msg2"));
  EXPECT_TRUE(Active("Tutorial/Frame"));
  tut().ShowInstruction(2);
  h.RunSeconds(3.05);
  tut().ShowInstruction(3);
  h.RunSeconds(2.9);
  // The last step also waits out the pause before the level counts as complete.
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 1);
  h.RunSeconds(0.15);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 2);  // the task completed the level
}

TEST_F(Tutorial, StepsOutOfOrderOrDuringThePauseAreIgnored) {
  Start();
  tut().ShowInstruction(2);  // out of order
  EXPECT_TRUE(Active("Tutorial/Msg1"));
  // The expected step is still 1, so the early report changed nothing.
  EXPECT_EQ(tut().x, 1);
  tut().ShowInstruction(1);
  tut().ShowInstruction(2);  // during the 3 s pause
  // The first step moved the expected number to 2 at once, so the second report has the right
  // number and is refused only because the pause is running.
  EXPECT_EQ(tut().x, 2);
  EXPECT_FALSE(tut().nextMsg);
  h.RunSeconds(3.05);
  EXPECT_TRUE(Active("Tutorial/Msg2"));
  tut().ShowInstruction(3);  // skips step 2
  EXPECT_TRUE(Active("Tutorial/Msg2"));
  // Much longer than the pause, so a step wrongly accepted would have completed the level by now.
  h.RunSeconds(10);
  EXPECT_EQ(game::SaveData::Instance->VehicleLevel, 1);
}

}  // namespace
}  // namespace missiontest
