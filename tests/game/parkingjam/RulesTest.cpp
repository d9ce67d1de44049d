// The rules of the mode that a player feels, driven through the real scene with injected
// pointer input: the 15-pixel swipe, ties, stopping a car by touching it, lane waits,
// bumps and setbacks, the pedestrian, the trial panel and the stored level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "ModeFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/StartUp.h"
#include "game/parkingjam/MovementScript.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/ReactionPicture.h"
#include "game/parkingjam/SwipeManager.h"
#include "game/menus/PurchasePanel.h"
#include "engine/core/Screen.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using game::MovementScript;

/// The shipped level count (the last level has a play-through script: no pedestrian).
constexpr int kLevels = 120;

class Rules : public ::testing::Test {
 protected:
  eng::Harness h{pjtest::ModeOptions()};

  void Start(int level, int modesNum = 7) {
    game::SaveData& s = pjtest::FreshRecord(level);
    s.ModesNum = modesNum;
    std::string error;
    ASSERT_TRUE(pjtest::StartMode(h, &error)) << error;
  }
  GameObject* Car(const std::string& name) {
    GameObject* car = h.Find(name);
    EXPECT_TRUE(car) << name;
    return car;
  }
  MovementScript& Ms(const std::string& name) { return *Car(name)->GetComponent<MovementScript>(); }
  Vec2 PointOf(const std::string& name) {
    auto p = eng::Automation::ScreenPointOf(*Car(name));
    EXPECT_TRUE(p) << name << " is not on screen";
    return p ? *p : Vec2{};
  }
  /// Presses on the car, drags by `d` in one move, and keeps the pointer down.
  void Drag(const std::string& name, Vec2 d) {
    Vec2 p = PointOf(name);
    h.MouseDown(p);
    h.Step();
    h.MouseMove(p + d);
    h.Step();
  }
  /// Plays a level's shipped script without its expectations.
  void PlayShippedScript(int level) {
    auto text = eng::File::ReadAllText(pjtest::LevelScriptPath(level));
    ASSERT_TRUE(text);
    std::string steps;
    size_t start = 0;
    while (start < text->size()) {
      size_t nl = text->find('\n', start);
      std::string line = text->substr(start, nl - start);
      if (line.rfind("expect", 0) != 0) steps += line + "\n";
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    eng::ScriptResult r = eng::ScriptRunner(h).Run(steps, pjtest::LevelScriptPath(level));
    ASSERT_TRUE(r.ok) << r.message;
  }
  bool Active(const eng::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  /// How wide a picture is on screen, in pixels.
  float ScreenWidth(eng::Component& c) {
    eng::Camera* cam = eng::Camera::main();
    Vec3 half = c.transform().right() * (c.transform().lossyScale().x / 2);
    Vec3 a = cam->WorldToScreenPoint(c.transform().position() - half);
    Vec3 b = cam->WorldToScreenPoint(c.transform().position() + half);
    return std::hypot(b.x - a.x, b.y - a.y);
  }
};

TEST_F(Rules, TheExitGateIsSeenWholeOrNotAtAllAndTheLevelBarHidesWhatLiesUnderIt) {
  for (int level : {1, 12, 60, kLevels}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(level);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    // The gate's arm, end to end, on the screen: a piece of it at the edge reads as a stray stub.
    GameObject* gate = h.Find("ExitGate");
    ASSERT_TRUE(gate);
    eng::Transform* barT = gate->transform().Find("Barrier/Bar");
    ASSERT_TRUE(barT);
    GameObject* bar = &barT->gameObject();
    const Vec3 half = bar->transform().right() * (bar->transform().lossyScale().x / 2);
    const float a = cam->WorldToScreenPoint(bar->transform().position() - half).x;
    const float b = cam->WorldToScreenPoint(bar->transform().position() + half).x;
    const float w = static_cast<float>(eng::Screen::width());
    auto onScreen = [&](float x) { return x >= 0 && x <= w; };
    EXPECT_EQ(onScreen(a), onScreen(b)) << "the arm runs from " << a << " to " << b << " on a screen " << w << " wide";
  }
  // The level bar is opaque: the road under it does not show through as a dark patch.
  auto* bar = h.Find("Canvas/TopBar")->GetComponent<eng::Image>();
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->color.a, 1.0f);
}

// Level 1: TCar1 (+Z) over TCar3's nose, TCar2 (+Z) on the right, TCar3 (+X) at the bottom.

TEST_F(Rules, FourteenPixelsDoNothingFifteenAreASwipe) {
  Start(1);
  MovementScript& car = Ms("TCar1");
  Drag("TCar1", {0, 14});
  EXPECT_FALSE(car.startMoving);
  EXPECT_TRUE(game::SwipeManager::instance->isDraging);  // the drag goes on
  h.MouseUp();
  h.Step();
  Drag("TCar1", {0, 15});
  EXPECT_TRUE(car.startMoving);
  EXPECT_TRUE(car.MoveForward);
  EXPECT_FALSE(game::SwipeManager::instance->isDraging);  // one press, one swipe
  h.MouseUp();
}

TEST_F(Rules, ATieIsVerticalAndAcrossTheAxisUpIsForward) {
  Start(1);
  MovementScript& car = Ms("TCar3");  // +X: a swipe left would send it backward
  Drag("TCar3", {-11, 11});
  EXPECT_TRUE(car.startMoving);
  EXPECT_TRUE(car.MoveForward);
  EXPECT_FALSE(car.MoveBackward);
  h.MouseUp();
}

TEST_F(Rules, ASwipeOnEmptyGroundMovesNothing) {
  Start(1);
  Vec2 empty = PointOf("TCar2") + Vec2{0, 120};  // the cells above TCar2 are free
  h.MouseDown(empty);
  h.Step();
  h.MouseMove(empty + Vec2{0, -60});
  h.Step();
  h.MouseUp();
  h.RunSeconds(1);
  for (const char* name : {"TCar1", "TCar2", "TCar3"}) EXPECT_FALSE(Ms(name).startMoving) << name;
  EXPECT_EQ(game::ParkingJamLevel::instance->vehiclesParked, 0);
}

TEST_F(Rules, TouchingAMovingCarStopsItAndLiftingLeavesItStanding) {
  Start(1);
  MovementScript& car = Ms("TCar3");
  Drag("TCar3", {40, 0});
  h.MouseUp();
  h.Step(6);
  ASSERT_TRUE(car.startMoving);
  h.MouseDown(PointOf("TCar3"));
  h.Step();
  EXPECT_FALSE(car.startMoving);
  EXPECT_TRUE(car.rb->isKinematic());
  Vec3 stoppedAt = car.transform().position();
  h.MouseUp();
  h.RunSeconds(1);
  EXPECT_NEAR(Vec3::Distance(car.transform().position(), stoppedAt), 0, 1e-3);
  EXPECT_FALSE(car.boundaryFlag);
}

TEST_F(Rules, ACarWaitsForABusyLaneAndDrivesOnWhenItClears) {
  Start(1);
  MovementScript& car = Ms("TCar1");
  // Another car stands on the road where TCar1 would join it.
  GameObject* blocker = GameObject::Create("Blocker");
  blocker->SetTag("Draggable");
  blocker->transform().SetPosition(car.points[0]->transform().position() + Vec3{0, 1.5f, 0});
  blocker->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
  blocker->AddComponent<eng::BoxCollider>()->SetSize({5, 3, 12});
  h.Step(2);
  Drag("TCar1", {0, 40});
  h.MouseUp();
  ASSERT_TRUE(h.RunUntil([&] { return !car.stayBool; }, 120)) << "the car never reached the lane check";
  EXPECT_FALSE(car.startMoving);
  EXPECT_TRUE(car.rb->isKinematic());
  EXPECT_TRUE(car.MoveForward);  // the drive stays set
  int angry = 0;
  for (auto& e : car.angryEmojies) angry += e->GetComponent<eng::ParticleSystem>()->isPlaying();
  EXPECT_EQ(angry, 1);
  Vec3 waitedAt = car.transform().position();
  h.RunSeconds(0.5);
  EXPECT_NEAR(Vec3::Distance(car.transform().position(), waitedAt), 0, 1e-3);

  blocker->transform().SetPosition({500, 0, 500});  // the lane clears
  ASSERT_TRUE(h.RunUntil([&] { return car.startMoving; }, 10));
  EXPECT_TRUE(h.RunUntil([&] { return car.boundaryFlag; }, 120));
}

TEST_F(Rules, ABumpSetsTheDriverBackAndAngersTheStandingCar) {
  Start(1);
  MovementScript& driver = Ms("TCar1");
  MovementScript& standing = Ms("TCar3");
  const Vec3 standingAt = standing.transform().position();
  Drag("TCar1", {0, -40});  // backward, into TCar3's nose
  h.MouseUp();
  float lowest = driver.transform().position().z;
  for (int i = 0; i < 120 && (driver.startMoving || i < 2); ++i) {
    h.Step();
    lowest = std::min(lowest, driver.transform().position().z);
  }
  ASSERT_FALSE(driver.startMoving);
  EXPECT_TRUE(driver.rb->isKinematic());
  EXPECT_NEAR(driver.transform().position().z - lowest, 3, 0.1);  // set back (less what the contact pushed) against the drive
  EXPECT_TRUE(driver.MoveBackward);
  EXPECT_TRUE(standing.arm->activeSelf());
  int angry = 0;
  for (auto& e : standing.angryEmojies) angry += e->GetComponent<eng::ParticleSystem>()->isPlaying();
  EXPECT_EQ(angry, 1);
  auto sparks = driver.gameObject().GetComponentsInChildren<game::ReactionPicture>();
  ASSERT_EQ(sparks.size(), 1u) << "the bump shows no spark";
  EXPECT_EQ(sparks[0]->reaction, "spark");
  h.Step(2);
  EXPECT_EQ(standing.GetComponent<eng::Animator>()->currentState(), "Right");  // Z-axis car into a +X car
  // The anger reads at a glance on a phone: an angry face and the driver's fist pop up over
  // the car, each a picture some 60 pixels across, upright on screen; and they go again.
  h.Step(20);
  auto pictures = standing.gameObject().GetComponentsInChildren<game::ReactionPicture>();
  std::set<std::string> shown;
  for (auto* p : pictures) {
    shown.insert(p->GetComponent<eng::MeshRenderer>()->firstMaterial()->mainTexture);
    EXPECT_GE(ScreenWidth(*p), 50) << p->gameObject().name();
  }
  EXPECT_EQ(shown, (std::set<std::string>{"EmojiAngry", "EmojiFist"}));
  h.RunSeconds(1.5);
  EXPECT_FALSE(standing.arm->activeSelf());  // the arm shakes and hides itself
  EXPECT_TRUE(standing.gameObject().GetComponentsInChildren<game::ReactionPicture>().empty());
  EXPECT_NEAR(Vec3::Distance(standing.transform().position(), standingAt), 0, 1e-3);
  EXPECT_FALSE(driver.startMoving);  // it stands until swiped again
}

// The car park fills the screen and the road round it runs mostly out of sight: the joy of
// a car passing the exit gate pops up beside the road towards the car park, in view, and
// stays there while the car drives on to the end of the road.
TEST_F(Rules, AParkedCarsJoyShowsInViewAndStaysPut) {
  Start(1);
  MovementScript& car = Ms("TCar1");
  Drag("TCar1", {0, 40});
  h.MouseUp();
  auto* pj = game::ParkingJamLevel::instance.Get();
  ASSERT_TRUE(pj);
  for (int i = 0; i < 600 && pj->vehiclesParked == 0; ++i) h.Step();
  ASSERT_EQ(pj->vehiclesParked, 1);
  game::ReactionPicture* happy = nullptr;
  for (auto* p : car.gameObject().GetComponentsInChildren<game::ReactionPicture>())
    if (p->reaction == "happy") happy = p;
  ASSERT_TRUE(happy) << "no joy at the gate";
  h.Step(12);  // grown in; the car has driven on
  ASSERT_TRUE(happy->gameObject().activeInHierarchy());
  Vec3 at = happy->transform().position();
  EXPECT_GT(Vec3::Distance(car.transform().position(), at), 16);
  EXPECT_TRUE(eng::Automation::ScreenPointOf(happy->gameObject()).has_value());
  EXPECT_GE(ScreenWidth(*happy), 50);
  h.Step(12);
  EXPECT_NEAR(Vec3::Distance(happy->transform().position(), at), 0, 1e-3);
  h.RunSeconds(1);
  EXPECT_FALSE(happy->gameObject().activeSelf());
}

TEST_F(Rules, BumpingALeavingCarOnlyStops) {
  Start(1);
  MovementScript& driver = Ms("TCar1");
  MovementScript& other = Ms("TCar3");
  other.boundaryFlag = true;  // as if it were already on the road out
  Drag("TCar1", {0, -40});
  h.MouseUp();
  float lowest = driver.transform().position().z;
  for (int i = 0; i < 120 && (driver.startMoving || i < 2); ++i) {
    h.Step();
    lowest = std::min(lowest, driver.transform().position().z);
  }
  ASSERT_FALSE(driver.startMoving);
  EXPECT_NEAR(driver.transform().position().z, lowest, 0.1);  // no setback
  EXPECT_FALSE(other.arm->activeSelf());
  for (auto& e : other.angryEmojies) EXPECT_FALSE(e->GetComponent<eng::ParticleSystem>()->isPlaying());
  EXPECT_FALSE(driver.GetComponent<eng::ParticleSystem>());  // (the impact effect is a child)
  EXPECT_FALSE(driver.explosionEffect->GetComponent<eng::ParticleSystem>()->isPlaying());
}

TEST_F(Rules, ACarLeavesByTheNearerExitAndByTheBackOneAtEqualDistance) {
  Start(1);
  // A strip tagged "boundaries", as at the car-park edge, that each car is handed as entered.
  GameObject* edge = GameObject::Create("Edge");
  edge->SetTag("boundaries");
  auto* strip = edge->AddComponent<eng::BoxCollider>();
  strip->SetIsTrigger(true);
  struct Case {
    const char* car;
    float towardsFront;  // share of the way from the midpoint of the exits to the front one
    bool forward;
  };
  const Case cases[] = {{"TCar1", 0.0f, false}, {"TCar2", 0.05f, true}, {"TCar3", -0.05f, false}};
  for (const Case& c : cases) {
    MovementScript& ms = Ms(c.car);
    ASSERT_GE(ms.points.size(), 2u);
    Vec3 front = ms.points[0]->transform().position();
    Vec3 back = ms.points[1]->transform().position();
    Vec3 mid = (front + back) * 0.5f;
    // Driving backward does not matter: only the distances decide.
    ms.MoveBackward = true;
    ms.transform().SetPosition(mid + (front - back) * c.towardsFront);
    ms.OnTriggerEnter(*strip);
    EXPECT_TRUE(ms.boundaryFlag) << c.car;
    EXPECT_EQ(ms.leavingForward(), c.forward) << c.car;
    EXPECT_EQ(ms.waypointIndex, ms.indexArr[c.forward ? 0 : 1]) << c.car;
  }
}

TEST_F(Rules, HittingThePedestrianFailsTheLevelEvenWhenTheLastCarLeavesLater) {
  Start(1);
  auto* level = game::ParkingJamLevel::instance.Get();
  level->totalVehicles = 1;  // only TCar3 is still to leave once TCar1 has hit her
  MovementScript& hitter = Ms("TCar1");
  GameObject* granny = GameObject::Create("Granny");
  granny->SetTag("granny");
  granny->transform().SetPosition(hitter.points[0]->transform().position() + Vec3{0, 1.5f, 0});
  auto* body = granny->AddComponent<eng::Rigidbody>();
  body->SetUseGravity(false);
  granny->AddComponent<eng::BoxCollider>()->SetSize({1.5f, 3, 1.5f});
  h.Step(2);
  Drag("TCar1", {0, 40});
  h.MouseUp();
  ASSERT_TRUE(h.RunUntil([&] { return level->flag; }, 180)) << "the car never reached her";
  EXPECT_EQ(level->vehiclesParked, 0);
  Drag("TCar3", {40, 0});
  h.MouseUp();
  ASSERT_TRUE(h.RunUntil([&] { return level->vehiclesParked == 1; }, 90)) << "TCar3 did not leave in time";
  h.RunSeconds(3);
  auto& sm = *game::SwipeManager::instance;
  EXPECT_TRUE(Active(sm.failPanel));
  EXPECT_FALSE(Active(sm.completePanel));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);
  EXPECT_TRUE(h.Find("Main Camera/Celebration")->activeSelf());  // the count was still reached
}

TEST_F(Rules, TheTrialEndsOnceOnLevelThree) {
  Start(3, /*modesNum=*/1);
  PlayShippedScript(3);
  auto& sm = *game::SwipeManager::instance;
  EXPECT_TRUE(Active(sm.TutorialCompletePanel));
  EXPECT_FALSE(Active(sm.completePanel));
  const int cars = game::ParkingJamLevel::instance->totalVehicles;
  // Reward and trial flag are in the save file.
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::KVR_SaveLoad::LoadProgress();
  EXPECT_TRUE(game::SaveData::Instance->ParkingJamFirstTrial);
  EXPECT_EQ(game::SaveData::Instance->Coins, cars * 50);

  // The trial's panel is the offer to unlock the mode: too few coins are told, enough open it,
  // and LEVELS goes back to the (landscape) level selection.
  game::SaveData::Instance->Coins = game::PurchasePanel::kPrice - 1;
  eng::ScriptRunner run(h);
  auto ok = [&](const std::string& script) {
    eng::ScriptResult r = run.Run(script, "trial");
    EXPECT_TRUE(r.ok) << r.message;
  };
  ok("press PurchasePanel.UnlockwithCoins\nexpect active @Canvas/TutorialCompletePanel/Card/NoCoins\n"
     "expect text @Canvas/TutorialCompletePanel/Card/Count \"REMAINING:   5\"\n");
  EXPECT_FALSE(game::SaveData::Instance->Mode7);
  game::SaveData::Instance->Coins = game::PurchasePanel::kPrice;
  ok("press PurchasePanel.UnlockwithCoins\nexpect active @Canvas/TutorialCompletePanel/Card/Congrats\n");
  EXPECT_TRUE(game::SaveData::Instance->Mode7);
  EXPECT_EQ(game::SaveData::Instance->Coins, 0);
  ok("press PurchasePanel.LevelSelection\nwait 1\nexpect scene LevelSelection\n");
  EXPECT_FALSE(eng::Screen::portrait());

  // Playing level 3 again shows the normal panel.
  ASSERT_TRUE(pjtest::StartMode(h));
  PlayShippedScript(3);
  EXPECT_TRUE(Active(game::SwipeManager::instance->completePanel));
  EXPECT_FALSE(Active(game::SwipeManager::instance->TutorialCompletePanel));
  EXPECT_EQ(game::SaveData::Instance->Coins, cars * 50);  // paid again, after the unlock spent the rest
}

TEST_F(Rules, AStoredLevelOutsideTheLevelsRestartsAtOneAndIsSaved) {
  for (int stored : {kLevels + 5, 0, -3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    // past the last, or 0 and below in a hash-valid file
    SCOPED_TRACE(stored);
    game::SaveData& s = pjtest::FreshRecord(stored);
    game::KVR_SaveLoad::SaveProgress();
    ASSERT_TRUE(pjtest::StartMode(h));
    EXPECT_EQ(s.ParkingJamLevels, 1);
    EXPECT_EQ(game::SwipeManager::instance->levelNum, 0);
    EXPECT_EQ(h.Find("Canvas/TopBar/LevelText")->GetComponent<eng::Text>()->text, "LEVEL  #  1");
    EXPECT_TRUE(h.Find("Level01(Clone)"));
    game::SaveData::Instance = std::make_shared<game::SaveData>();
    game::KVR_SaveLoad::LoadProgress();
    EXPECT_EQ(game::SaveData::Instance->ParkingJamLevels, 1);
  }
}

TEST_F(Rules, LaunchedWithoutARecordTheModeLoadsTheSaveInsteadOfWritingOverIt) {
  game::SaveData& s = pjtest::FreshRecord(4);
  s.Coins = 700;
  ASSERT_TRUE(game::KVR_SaveLoad::SaveProgress());
  game::StartNewRun();  // a new run that opens the mode first: no start-up step ran
  ASSERT_FALSE(game::SaveData::Instance);
  ASSERT_TRUE(pjtest::StartMode(h));
  ASSERT_TRUE(game::SaveData::Instance);
  EXPECT_EQ(game::SaveData::Instance->Coins, 700);
  EXPECT_EQ(game::SwipeManager::instance->levelNum, 3);
  EXPECT_TRUE(h.Find("Level04(Clone)"));
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::KVR_SaveLoad::LoadProgress();
  EXPECT_EQ(game::SaveData::Instance->Coins, 700) << "the file still holds the progress";
}

TEST_F(Rules, ABalanceNearTheCeilingStopsThereInsteadOfWrapping) {
  game::SaveData& s = pjtest::FreshRecord(1);
  s.ModesNum = 7;
  s.Coins = std::numeric_limits<int>::max() - 100;  // a hash-valid file can hold this
  ASSERT_TRUE(pjtest::StartMode(h));
  PlayShippedScript(1);  // pays 150
  EXPECT_EQ(s.Coins, std::numeric_limits<int>::max());
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::KVR_SaveLoad::LoadProgress();
  EXPECT_EQ(game::SaveData::Instance->Coins, std::numeric_limits<int>::max());
  EXPECT_FALSE(h.LogContains("modification detected"));
}

TEST_F(Rules, ASwipeDuringTheOpeningFadeMovesTheCar) {
  pjtest::FreshRecord(1);
  ASSERT_TRUE(pjtest::LoadMode(h));
  h.RunSeconds(0.1);  // the screen is portrait, the fade still covers it
  ASSERT_TRUE(Active(game::SwipeManager::instance->fadePanel));
  Drag("TCar1", {0, 40});
  EXPECT_TRUE(Ms("TCar1").startMoving) << "the fade panel took the press";
  h.MouseUp();
}

TEST_F(Rules, NextLevelAdvancesAndLevelSelectionTurnsToLandscapeForTheMenu) {
  Start(1);
  PlayShippedScript(1);
  ASSERT_TRUE(Active(game::SwipeManager::instance->completePanel));
  eng::ScriptResult r = eng::ScriptRunner(h).Run("press SwipeManager.NextLevel\nframes 3\nwait 1\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(game::SaveData::Instance->ParkingJamLevels, 2);
  EXPECT_TRUE(h.Find("Level02(Clone)"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  r = eng::ScriptRunner(h).Run("press SwipeManager.PauseLevel\nexpect active @SwipeManager.pausePanel\n"
                               "press SwipeManager.LevelSelection\nframes 2\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(Active(game::SwipeManager::instance->LoadingScreen));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);  // the pause is over
  r = eng::ScriptRunner(h).Run("wait 1\nexpect scene LevelSelection\n");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(eng::Screen::portrait());
  EXPECT_EQ(game::SaveData::Instance->ParkingJamLevels, 2);  // leaving for the levels keeps the stored level
}

// Without a mouse: Escape pauses (the top bar's pause button is the screen's back), the panel
// takes the focus on RESUME, the arrows move it, Escape resumes.
TEST_F(Rules, KeysPauseAndResume) {
  Start(1);
  eng::ScriptResult r = eng::ScriptRunner(h).Run(
      "frames 2\nexpect focus @Canvas/TopBar/PauseButton\nkey Escape\nframes 2\nexpect active @SwipeManager.pausePanel\n"
      "expect focus @Canvas/PausePanel/Card/Resume\nkey Down\nexpect focus @Canvas/PausePanel/Card/Retry\n"
      "key Escape\nframes 2\nexpect inactive @SwipeManager.pausePanel\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(Rules, HomeAdvancesTheStoredLevelAndOpensTheMainMenu) {
  Start(1);
  PlayShippedScript(1);
  eng::ScriptResult r = eng::ScriptRunner(h).Run("tap @Canvas/CompletePanel/Card/LevelCompleteBtns/Home\nwait 1\n"
                                                 "expect scene MainMenu\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_FALSE(eng::Screen::portrait());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::KVR_SaveLoad::LoadProgress();
  EXPECT_EQ(game::SaveData::Instance->ParkingJamLevels, 2);
}

}  // namespace

namespace {

class Guided : public Rules {
 protected:
  bool PointerShown(int k) {
    return h.Find("Level01(Clone)/Pointers/Pointer" + std::to_string(k + 1))->activeInHierarchy();
  }
};

TEST_F(Guided, PointersFollowTheSwipesAndTheCutsceneComesAfterTheLevel) {
  Start(1);
  EXPECT_TRUE(PointerShown(0));  // 0.6 s in: the first pointer is up
  EXPECT_FALSE(PointerShown(1));
  EXPECT_FALSE(PointerShown(2));
  Drag("TCar1", {0, 40});
  h.MouseUp();
  EXPECT_FALSE(PointerShown(0));
  EXPECT_TRUE(PointerShown(1));
  ASSERT_TRUE(h.RunUntil([&] { return Ms("TCar1").boundaryFlag; }, 120));
  Drag("TCar2", {0, 40});
  h.MouseUp();
  EXPECT_FALSE(PointerShown(1));
  EXPECT_FALSE(PointerShown(0));  // TCar1 has left the car park
  EXPECT_TRUE(PointerShown(2));
  h.RunSeconds(2);
  Drag("TCar3", {40, 0});
  h.MouseUp();
  ASSERT_TRUE(h.RunUntil([&] { return Ms("TCar3").boundaryFlag; }, 120));
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(PointerShown(k)) << k;

  // Level 1 is a cutscene level: the car park gives way to the cutscene before the panel.
  auto& sm = *game::SwipeManager::instance;
  ASSERT_TRUE(h.RunUntil([&] { return Active(sm.Cutscene); }, 600));
  EXPECT_FALSE(h.Find("Level01(Clone)")->activeInHierarchy());
  EXPECT_FALSE(Active(sm.completePanel));
  ASSERT_TRUE(h.RunUntil([&] { return Active(sm.completePanel); }, 300));
  EXPECT_EQ(sm.PanelLabel->GetComponent<eng::Text>()->text, "LEVEL COMPLETED");
  EXPECT_EQ(sm.scoreText->GetComponent<eng::Text>()->text, "150");
  EXPECT_EQ(sm.totalCoins->GetComponent<eng::Text>()->text, "0");  // the balance before the reward
}

TEST_F(Rules, TheLastLevelCompletesTheGameAndNextReplaysIt) {
  Start(kLevels);
  PlayShippedScript(kLevels);
  auto& sm = *game::SwipeManager::instance;
  EXPECT_EQ(sm.PanelLabel->GetComponent<eng::Text>()->text, "GAME COMPLETED");
  EXPECT_TRUE(Active(sm.gameCompleteBtns));
  EXPECT_FALSE(Active(sm.levelCompleteBtns));
  eng::ScriptResult r = eng::ScriptRunner(h).Run("press SwipeManager.NextLevel\nframes 3\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(game::SaveData::Instance->ParkingJamLevels, kLevels);
  EXPECT_TRUE(h.Find("Level" + std::to_string(kLevels) + "(Clone)"));
}

}  // namespace
