// The mission objects in the mission scene: hurdles, coins, fuel cans, the garage gate,
// checkpoints, the ship, water and the material swap.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "engine/core/Time.h"
#include "game/missions/ActiveDisavtiveObject.h"
#include "game/missions/DestroyChild.h"
#include "game/missions/GarageGate.h"
#include "game/missions/TextureHandler.h"
#include "kits/collect/CollectAnimation.h"
#include "kits/minimap/MiniMapItem.h"

namespace missiontest {
namespace {

using game::GameManager;

// Helpers for tests that add an object to the mission scene, put the player's body on it and check
// the effect. Record and Play have to run before Player or MoveTo, since the body exists only in
// the loaded scene.
class Objects : public MissionTest {
 protected:
  eng::GameObject& Player() { return *h.Find("Player"); }
  /// Puts the player's body at z (x = y = 0) and lets physics see it.
  void MoveTo(float z, int frames = 2) {
    // A jump, not a drive: going from -40 to 60 does not touch the fuel can at 30 on the way. The
    // frames that follow let contacts begin or end.
    Player().transform().SetPosition({0, 0, z});
    h.Step(frames);
  }
  // Counts plays since the fixture cleared the record, whichever object played the clip.
  int Played(const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::AudioSystem::played()) n += r.clip == clip;
    return n;
  }
};

// The body reaches 1 either way along z and the hurdle 0.5, so they overlap at z 20 and are well
// apart at z 10.
TEST_F(Objects, TheThirdHurdleHitLosesTheLevel) {
  Record(1, 1);
  Play(MissionSceneText(R"(, {"name": "Hurdle", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "size": [6, 4, 1]}, {"type": "AudioSource", "clip": "hit", "playOnAwake": false},
      {"type": "Hurdles"}]})"));
  // Chances left after the first and second hit. The third hit has no entry because the level is
  // lost by then, which GameStatus shows instead.
  const int expected[] = {1, 0};
  for (int hit = 0; hit < 3; ++hit) {
    MoveTo(10);
    h.RunSeconds(1.1);  // clear of it for a while: the next contact is a new crash
    MoveTo(20);
    if (hit < 2) {
      EXPECT_EQ(GameManager::Instance().Chance, expected[hit]);
      EXPECT_NE(GameManager::Instance().GameStatus, "Loose");
    }
  }
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(Played("hit"), 3);
}

// One crash, one hit: pressed against a hurdle for seconds, or bouncing back into it at once,
// is one contact; clear of it for a second and in again is a new crash; a second hurdle met
// within that second of a counted hit (a row of barriers) is the same crash.
TEST_F(Objects, OneCrashIsOneHit) {
  Record(1, 1);
  Play(MissionSceneText(R"(, {"name": "Hurdle", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "size": [6, 4, 1]}, {"type": "AudioSource", "clip": "hit", "playOnAwake": false},
      {"type": "Hurdles"}]}, {"name": "Hurdle2", "position": [0, 0, 24], "components": [
      {"type": "BoxCollider", "size": [6, 4, 1]}, {"type": "Hurdles"}]})"));
  GameManager& gm = GameManager::Instance();
  for (int frame = 0; frame < 240; ++frame) MoveTo(20, 1);  // held against it for four seconds
  EXPECT_EQ(gm.Chance, 1);
  // Ten frames are a sixth of a second at the 60 frames a second used here, too short to make the
  // next contact a new crash.
  MoveTo(10, 10);  // a bounce back and in again
  MoveTo(20);
  EXPECT_EQ(gm.Chance, 1);
  MoveTo(10);
  h.RunSeconds(1.1);
  MoveTo(20);
  EXPECT_EQ(gm.Chance, 0);
  // At z 24 the body spans 23 to 25, clear of the first hurdle, which ends at 20.5, so only the
  // second one is touched.
  MoveTo(24, 10);  // the barrier behind it, at once
  EXPECT_EQ(gm.Chance, 0);
  // No chances are left at this point, so one more counted hit would have set the status to Loose.
  EXPECT_TRUE(gm.GameStatus.empty());
  // The second hurdle has no AudioSource, so this count covers the first hurdle only; Chance and
  // GameStatus cover the other.
  EXPECT_EQ(Played("hit"), 2);
}

// Follows the balance from 7 to 12 and then 17, two pickups of CoinAmount 5. The `_quantity` of 3
// sets how many pictures fly to the balance, not what is paid.
TEST_F(Objects, ACoinCreditsAndSavesHidesAtHalfASecondAndReturnsAfterTen) {
  Record(1, 1).Coins = 7;
  Play(MissionSceneText(R"(, {"name": "Coin", "position": [0, 0, 20], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "MeshRenderer"},
      {"type": "AudioSource", "clip": "coin", "playOnAwake": false}, {"type": "Coin", "CoinAmount": 5, "_quantity": 3}]},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Balance", "components": [{"type": "RectTransform"}]},
      {"name": "Flight", "components": [{"type": "RectTransform"}, {"type": "CollectAnimation", "display": "HUD/Balance"}]}]})"));
  MoveTo(20, 1);
  EXPECT_EQ(h.Find("HUD/Flight")->GetComponent<kits::CollectAnimation>()->launched(), 3);
  EXPECT_EQ(game::SaveData::Instance->Coins, 12);
  // The test itself asks for no save, so finding 12 in the file shows that the pickup stored it.
  EXPECT_EQ(Saved("Coins"), 12);
  eng::GameObject* coin = h.Find("Coin");
  EXPECT_FALSE(coin->GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_FALSE(coin->GetComponent<eng::BoxCollider>()->enabled());
  // Renderer and collider go off at once, but the object stays active until half a second has
  // passed.
  EXPECT_TRUE(coin->activeSelf());
  MoveTo(-20);  // out and back in: not collectable now
  MoveTo(20);
  EXPECT_EQ(game::SaveData::Instance->Coins, 12);
  h.RunSeconds(0.5);
  EXPECT_FALSE(coin->activeSelf());
  // Moves the body away first, so that the coin is not taken again the moment it returns.
  MoveTo(-20);
  // With the four frames of moving, the half second and the two frames just before, this ends
  // about 10.05 seconds after the pickup. The ten seconds therefore run from the pickup: counted
  // from the hiding, the coin would still be off.
  h.RunSeconds(9.45);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_TRUE(coin->GetComponent<eng::BoxCollider>()->enabled());
  MoveTo(20);
  EXPECT_EQ(game::SaveData::Instance->Coins, 17);
  EXPECT_EQ(Saved("Coins"), 17);
}

TEST_F(Objects, AFuelCanAsksForARefillAndIsGoneHalfASecondLater) {
  Record(1, 1);
  std::string text = MissionSceneText();
  // The vehicle levels have no fuel flag by default, so it is added to V1 here. 26 is the exact
  // length of the text searched for; if the entry's wording changes, find fails and replace
  // throws.
  text.replace(text.find(R"("LevelObject": "Levels/V1")"), 26, R"("LevelObject": "Levels/V1", "isPetrol": true)");
  Play(text);
  h.Find("Canvas/FuelGauge/Bar")->GetComponent<eng::Image>()->SetFillAmount(0.5f);
  // A single frame, so that the checks below see what happens at the touch: the model is hidden,
  // while the can itself, which carries the sound, stays active.
  MoveTo(30, 1);
  EXPECT_FALSE(h.Find("Petrols/Can/Model")->activeSelf());
  EXPECT_TRUE(h.Find("Petrols/Can")->activeSelf());
  EXPECT_EQ(Played("chime"), 1);
  EXPECT_TRUE(GameManager::Instance().PetrolFilling);
  h.RunSeconds(0.5);
  EXPECT_FALSE(h.Find("Petrols/Can")->activeSelf());
}

TEST_F(Objects, TheGarageGateOpensOnceAndACheckpointPlaysOncePerSecond) {
  Record(1, 1);
  Play(MissionSceneText(R"(,
    {"name": "Gate", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 2]},
       {"type": "AudioSource", "clip": "beep", "playOnAwake": false}, {"type": "GarageGate"}],
     "children": [{"name": "Door", "components": [{"type": "Animation", "playAutomatically": false,
        "clips": [{"name": "Open", "tracks": [{"property": "Position", "keys": [{"time": 0}, {"time": 2, "value": [0, 4, 0]}]}]}]}]}]},
    {"name": "Next", "active": false},
    {"name": "Checkpoint", "position": [0, 0, -20], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 2]},
       {"type": "MeshRenderer"}, {"type": "AudioSource", "playOnAwake": false}, {"type": "MiniMapItem"},
       {"type": "ActiveDisavtiveObject", "NextParticle": "Next", "source": "Checkpoint", "Checkpointclip": "chime"}],
     "children": [{"name": "Ring"}]})"));
  // Enters, leaves and enters again, so that the second entry would play a second beep if the gate
  // could open twice.
  MoveTo(20);
  MoveTo(0);
  MoveTo(20);
  EXPECT_TRUE(h.Find("Gate")->GetComponent<game::GarageGate>()->_open);
  // The controller's ParkStartsound has the same clip name, so a play from there would be counted
  // here as well.
  EXPECT_EQ(Played("beep"), 1);

  MoveTo(-20);
  EXPECT_TRUE(Active("Next"));
  EXPECT_FALSE(h.Find("Checkpoint/Ring")->activeSelf());
  EXPECT_FALSE(h.Find("Checkpoint")->GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_TRUE(h.Find("Checkpoint")->GetComponent<kits::MiniMapItem>()->removedImmediately());
  MoveTo(0);
  MoveTo(-20);  // again within the second
  EXPECT_EQ(Played("chime"), 1);
  EXPECT_TRUE(h.Find("Checkpoint")->GetComponent<game::ActiveDisavtiveObject>()->x);
  // Together with the moves above, this ends a little over two seconds after the first touch.
  h.RunSeconds(2.1);
  // Find returns inactive objects too, as the fuel can test relies on, so null means destroyed and
  // not merely hidden.
  EXPECT_EQ(h.Find("Checkpoint"), nullptr);  // consumed
}

// Mode, level and positions are the same in both rounds, so the ship's own `plane` field alone
// decides the outcome, not the mode of the record.
TEST_F(Objects, AShipReachingItsGoalLosesOnlyInPlaneLevels) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane);
    // A fresh record for each round, so that one round's result does not carry over into the next.
    Record(3, 1);
    Play(MissionSceneText(std::string(R"(,
      {"name": "Goal", "tag": "Finish", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
      {"name": "Ship", "position": [20, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Ship", "plane": )") + (plane ? "true" : "false") + "}]}"));
    h.Find("Ship")->transform().SetPosition({40, 0, 0});
    h.Step(2);
    EXPECT_EQ(GameManager::Instance().GameStatus == "Loose", plane);
    // Just over a second: in the plane round the ship has been switched off by then, in the other
    // it stays.
    h.RunSeconds(1.05);
    EXPECT_EQ(h.Find("Ship")->activeSelf(), !plane);
  }
}

TEST_F(Objects, WaterLosesTheLevel) {
  Record(1, 1);
  Play();
  // The water spans z 57 to 63, so the body stands in the middle of it.
  MoveTo(60);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
}

TEST_F(Objects, TheMaterialSwapMatchesLowerCasedNamesWithALowerCaseFragment) {
  struct Case {
    int mode;
    const char* fragment;
    const char* expectBody;
  };
  // The material name is lower-cased but the fragment is not: "bodypaint" contains "paint", so
  // mode 6 gives Army and mode 7 Police, while "Paint" finds nothing even in mode 6. Mode 1 swaps
  // nothing although the fragment matches.
  for (const Case& c : {Case{6, "paint", "Army"}, Case{7, "paint", "Police"}, Case{6, "Paint", "BodyPAINT"},
                        Case{1, "paint", "BodyPAINT"}}) {
    SCOPED_TRACE(std::to_string(c.mode) + c.fragment);
    Record(c.mode, 1);
    Play(MissionSceneText(std::string(R"(, {"name": "Truck", "components": [
        {"type": "MeshRenderer", "materials": [{"name": "BodyPAINT"}, {"name": "Glass"}]},
        {"type": "TextureHandler", "_Matname": ")") + c.fragment + R"(",
         "ChangeArmyMateril": {"name": "Army"}, "ChangePoliceMateril": {"name": "Police"}}]})"));
    auto materials = h.Find("Truck")->GetComponent<eng::MeshRenderer>()->materials();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, c.expectBody);
    EXPECT_EQ(materials[1].name, "Glass");
  }
}

TEST_F(Objects, TheVisualHelpersScrollClearAndRelayShowAndHide) {
  Record(1, 1);
  Play(MissionSceneText(R"(,
    {"name": "River", "components": [{"type": "MeshRenderer", "materials": [{"name": "Water", "mainTexture": "Stripes"}]},
       {"type": "ChangeOfset", "scrollSpeed": 0.5}]},
    {"name": "Board", "active": false, "components": [{"type": "Image"}, {"type": "DestroyChild"}], "children": [
       {"name": "Icon", "components": [{"type": "Image"}]}, {"name": "Hidden", "active": false, "components": [{"type": "Image"}]}]},
    {"name": "Relay", "active": false, "components": [{"type": "EnableDisableEventHandler",
       "onEnableEvent": [{"target": "GameController", "component": "KVR_GameController", "method": "PauseGame"}],
       "onDisableEvent": [{"target": "GameController", "component": "KVR_GameController", "method": "ResumeGame"}]}]})"));
  h.RunSeconds(2);
  // Compares with the clock and not with a fixed 2 seconds, since Play has already stepped a
  // frame.
  const float t = eng::Time::time();
  // A frame scrolls about 0.008, so the tolerance allows a lag of two frames. With t just over 2
  // the offset is just over 1, which shows that it is not wrapped back to 0.
  EXPECT_NEAR(h.Find("River")->GetComponent<eng::MeshRenderer>()->material().GetTextureOffset("_MainTex").x, t * 0.5f, 0.02f);

  // The board starts inactive, so its pictures are still there until this call lets the component
  // run.
  h.Find("Board")->SetActive(true);
  h.Step(1);
  // The two are the board's own image and the icon's.
  EXPECT_EQ(h.Find("Board")->GetComponent<game::DestroyChild>()->CoinsArrays.size(), 2u);  // the hidden child keeps its picture
  EXPECT_FALSE(h.Find("Board")->GetComponent<eng::Image>());
  EXPECT_FALSE(h.Find("Board/Icon")->GetComponent<eng::Image>());
  EXPECT_TRUE(h.Find("Board/Hidden")->GetComponent<eng::Image>());

  // The relay starts inactive, so loading the scene does not pause the game. No frame is stepped
  // before the checks, so the events have to fire inside SetActive itself.
  h.Find("Relay")->SetActive(true);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  h.Find("Relay")->SetActive(false);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
}  // namespace missiontest
