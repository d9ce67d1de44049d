// The side-view car scene on its real scene file: the shipped play-through reaches the finish
// and the panel's button goes to the main menu; the brake stops the car and holds it; the
// on-screen pedal drives like the key; a ground without usable data is an error, not a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Image.h"
#include "game/core/CurrentRecord.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/missions/Car2dBonus.h"
#include "game/missions/Car2dController.h"
#include "game/missions/Car2dGround.h"

namespace missiontest {
namespace {

eng::HarnessOptions Car2dOptions() {
  RegisterEverything();
  eng::HarnessOptions o;
  o.echoLog = std::getenv("MISSION_ECHO") != nullptr;
  // The menu stands in empty: only its loading is looked at here.
  o.scenes = {{"MainMenu", "", [](eng::Scene&) { return true; }},
              {"GamePlay", "", [](eng::Scene&) { return true; }},
              {"Car2dGame", "Car2dGame.json", {}}};
  return o;
}

class Car2dGame : public ::testing::Test {
 protected:
  Car2dGame() : h(Car2dOptions()) {}
  void Load() {
    ASSERT_TRUE(h.LoadScene("Car2dGame"));
    h.Step(2);
    body = h.Find("Car2d/Body");
    ASSERT_TRUE(body);
    car = body->GetComponent<game::Car2dController>();
    rb = body->GetComponent<eng::Rigidbody2D>();
    ASSERT_TRUE(car && rb);
  }
  // The pointers below are borrowed from the scene loaded here and are used only until another
  // scene replaces it.
  eng::Harness h;
  eng::GameObject* body = nullptr;
  game::Car2dController* car = nullptr;
  eng::Rigidbody2D* rb = nullptr;
};

TEST_F(Car2dGame, TheShippedScriptReachesTheFinishAndTheButtonLoadsTheMainMenu) {
  Load();
  std::string path = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "Car2dGame.script");
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(path);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(h.LogContains("Car2dGame: finished"));
  EXPECT_GT(body->transform().position().x, 300.0f) << "the finish is at the far end of the hills";
  // The motors stop for good: the throttle does nothing past the finish.
  h.HoldKey("Up", true);
  h.RunSeconds(2);
  // The throttle has been held for two seconds by now, so a motor still running would show as
  // speed.
  EXPECT_LT(std::abs(rb->velocity().x), 0.2f);
  for (eng::WheelJoint2D* j : body->GetComponents<eng::WheelJoint2D>()) EXPECT_EQ(j->motor().motorSpeed, 0.0f);
  h.HoldKey("Up", false);
  r = eng::ScriptRunner(h).Run("tap @Canvas/Complete/Menu\nframes 3\nexpect scene MainMenu\n", "menu");
  ASSERT_TRUE(r.ok) << r.message;
}

TEST_F(Car2dGame, TheBrakeStopsTheCarAndHoldsIt) {
  Load();
  eng::GameObject* wheel = h.Find("Car2d/FrontWheel");
  ASSERT_TRUE(wheel);
  // The starting angle is kept because only the change in rotation tells whether the wheel rolled.
  float turned = wheel->GetComponent<eng::Rigidbody2D>()->rotation();
  h.HoldKey("Up", true);
  h.RunSeconds(4);
  EXPECT_GT(rb->velocity().x, 4.0f);
  EXPECT_GT(std::abs(wheel->GetComponent<eng::Rigidbody2D>()->rotation() - turned), 30.0f) << "the wheels roll";
  // The throttle is let go before braking, so the stop is the brake's work alone.
  h.HoldKey("Up", false);
  h.HoldKey("Down", true);
  h.RunSeconds(2.5);
  EXPECT_LT(std::abs(rb->velocity().x), 0.1f);
  float x = body->transform().position().x;
  // Measures drift as well as speed: creeping at just under 0.1 would pass the check above, yet
  // cover almost 0.1 in this second, twice what is allowed below.
  h.RunSeconds(1);
  EXPECT_NEAR(body->transform().position().x, x, 0.05f) << "held still while braking";
  // The car stands still because of the brake and not because it reached the finish.
  EXPECT_FALSE(car->finished);
  h.HoldKey("Down", false);
}

TEST_F(Car2dGame, TheOnScreenGasPedalDrivesTheCar) {
  Load();
  float x = body->transform().position().x;
  // GAS sits 120 px in from the bottom-right corner of the 1280 x 720 screen.
  h.MouseDown({1160, 120});
  h.RunSeconds(3);
  EXPECT_GT(rb->velocity().x, 3.0f);
  EXPECT_GT(body->transform().position().x, x + 5.0f);
  h.MouseUp();
}

TEST_F(Car2dGame, KeysHideThePedalsAndThePromptNamesTheKeysUntilTheNextTouch) {
  Load();
  eng::InputActions::SetLastDevice(eng::InputDevice::Pointer);
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "frames 2\nexpect active @Canvas/Pedals/Gas\nexpect inactive @Canvas/KeysPrompt\n"
      "hold Up\nwait 1\nexpect inactive @Canvas/Pedals/Gas\nexpect active @Canvas/KeysPrompt\n"
      "expect text @Canvas/KeysPrompt \"GAS  Up / W      BRAKE  Down / S\"\nrelease Up\n"
      "tap 640 400\nframes 2\nexpect active @Canvas/Pedals/Gas\nexpect inactive @Canvas/KeysPrompt\n",
      "keys");
  EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(Car2dGame, TheFinishShowsThePanelWithAShakeThatSettles) {
  Load();
  eng::GameObject* finish = h.Find("Finish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->tag(), "Finish");
  eng::GameObject* panel = h.Find("Canvas/Complete");
  float start = eng::Time::time();
  h.HoldKey("Up", true);
  // The limit is in frames: 60 a second for 60 seconds.
  ASSERT_TRUE(h.RunUntil([&] { return panel->activeSelf(); }, 60 * 60)) << "the car reached the finish within a minute";
  h.HoldKey("Up", false);
  EXPECT_TRUE(car->finished);
  EXPECT_GT(eng::Time::time() - start, 30.0f) << "a drive of half a minute or more";
  float deviation = 0;
  // The largest departure from full size over a third of a second is kept, since on a single frame
  // the shake may pass through 1.
  for (int i = 0; i < 20; ++i) {
    h.Step(1);
    deviation = std::max(deviation, std::abs(panel->transform().localScale().x - 1.0f));
  }
  EXPECT_GT(deviation, 0.02f) << "the panel shakes";
  h.RunSeconds(1);
  EXPECT_EQ(panel->transform().localScale(), (eng::Vec3{1, 1, 1})) << "and ends at its own size";
}

// The bonus of road level 5: the coins on the way are credited as they are picked up, the
// progress bar fills to the flag, and the flag counts the road level as won in the mode it
// was reached from (only when it is the newest level); CONTINUE goes on to road level 6.
TEST_F(Car2dGame, TheBonusPaysItsCoinsAndCountsRoadLevelFiveAsWon) {
  struct Case {
    int mode, counter, counterAfter;
  } cases[] = {{1, 5, 6}, {6, 5, 6}, {1, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", counter " << c.counter);
    game::StartNewRun();
    game::RunStartUpStep();
    game::SaveData& s = game::CurrentRecord();
    s.ModesNum = c.mode;
    s.VehicleLevel = s.ArmyLevel = c.counter;
    const int coins = s.Coins;
    Load();
    auto* bonus = eng::GameObject::FindObjectOfType<game::Car2dBonus>();
    ASSERT_TRUE(bonus);
    const int onTheWay = static_cast<int>(eng::GameObject::FindObjectsOfType<game::Car2dCoin>().size()) * 10;
    EXPECT_GE(onTheWay, 100);
    h.HoldKey("Up", true);
    ASSERT_TRUE(h.RunUntil([&] { return car->finished || bonus->lost(); }, 60 * 60));
    h.HoldKey("Up", false);
    ASSERT_TRUE(car->finished) << "lost with " << bonus->timeLeft() << " s left";
    EXPECT_GT(bonus->timeLeft(), 0.15f * bonus->timeLimit) << "the limit leaves room";
    EXPECT_EQ(bonus->coinsPicked(), onTheWay);
    EXPECT_EQ(s.Coins, coins + onTheWay);
    EXPECT_EQ(game::SaveData::Instance->VehicleLevel, c.mode == 1 ? c.counterAfter : c.counter);
    EXPECT_EQ(game::SaveData::Instance->ArmyLevel, c.mode == 6 ? c.counterAfter : c.counter);
    EXPECT_FLOAT_EQ(h.Find("Canvas/Progress/Bar")->GetComponent<eng::Image>()->fillAmount(), 1.0f);
    eng::ScriptResult r = eng::ScriptRunner(h).Run(
        "expect text @Canvas/Complete/Coins \"+" + std::to_string(onTheWay) + " COINS\"\n"
        "tap @Canvas/Complete/Continue\nframes 3\nexpect scene GamePlay\nexpect value GameManager.CurrentLevel 6\n",
        "continue");
    ASSERT_TRUE(r.ok) << r.message;
  }
}

// Time running out stops the car and says so; the failed panel's buttons drive the bonus again
// or go back to road level 5. A car left on its roof loses the drive too.
TEST_F(Car2dGame, TimeRunningOutOrTheCarOnItsRoofLosesTheBonusWithItsReason) {
  Load();
  auto* bonus = eng::GameObject::FindObjectOfType<game::Car2dBonus>();
  ASSERT_TRUE(bonus);
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "expect inactive @Canvas/Failed\nexpect text @Canvas/Timer \"01:00\"\nwait 30\nexpect text @Canvas/Timer \"00:30\"\n"
      "wait 30.5\nexpect active @Canvas/Failed\nexpect text @Canvas/Failed/Title \"TIME RAN OUT\"\n"
      "expect log \"Car2dGame: lost, TIME RAN OUT\"\nexpect inactive @Canvas/Complete\n"
      "tap @Canvas/Failed/Retry\nframes 3\nexpect scene Car2dGame\nexpect inactive @Canvas/Failed\n",
      "time");
  ASSERT_TRUE(r.ok) << r.message;
  Load();
  body->transform().SetRotation(eng::Quat::Euler(0, 0, 180));
  h.RunSeconds(3);
  r = eng::ScriptRunner(h).Run(
      "expect active @Canvas/Failed\nexpect text @Canvas/Failed/Title \"THE CAR TURNED OVER\"\n"
      "tap @Canvas/Failed/Road\nframes 3\nexpect scene GamePlay\nexpect value GameManager.CurrentLevel 5\n",
      "roof");
  ASSERT_TRUE(r.ok) << r.message;
}

TEST_F(Car2dGame, AGroundWithoutUsableDataIsAnErrorNotACrash) {
  Load();
  struct Case {
    std::vector<float> heights;
    float step;
  };
  // Each case breaks one condition only: a single height with a good step, then enough heights
  // with a step of 0.
  for (const Case& c : {Case{{1.0f}, 4.0f}, Case{{0.0f, 1.0f, 2.0f}, 0.0f}}) {
    // Without this the second case could pass on the first one's message.
    h.ClearLog();
    eng::GameObject* go = eng::GameObject::Create("BadGround");
    // The object stays inactive while its fields are filled in, so the ground starts up with these
    // values and not with its defaults.
    go->SetActive(false);
    auto* ground = go->AddComponent<game::Car2dGround>();
    ground->heights = c.heights;
    ground->step = c.step;
    go->SetActive(true);
    h.Step(1);
    EXPECT_TRUE(h.LogContains("Car2dGround 'BadGround': needs two or more heights and a step above 0"));
    // Nothing may be left half built: neither a collider nor child objects.
    EXPECT_EQ(go->GetComponent<eng::PolygonCollider2D>(), nullptr);
    EXPECT_EQ(go->transform().childCount(), 0);
  }
}

}  // namespace
}  // namespace missiontest
