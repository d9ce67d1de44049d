// The animal on real physics: it climbs a step, stands on a walkable slope, stops at walls,
// jumps and lands; a controller without its capsule or with bad values says so.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"
#include "kits/character/AnimalGait.h"
#include "kits/character/CharacterCamera.h"
#include "kits/character/CharacterController.h"
#include "kits/vehicles/Autopilot.h"

namespace kits::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class Character : public ::testing::Test {
 protected:
  Character() : h(Options()) {
    Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
  }
  static eng::HarnessOptions Options() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    return {};
  }
  GameObject* Box(const std::string& name, Vec3 at, Vec3 size, Vec3 euler = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetEulerAngles(euler);
    go->AddComponent<eng::BoxCollider>()->SetSize(size);
    return go;
  }
  CharacterController* Animal(Vec3 at) {
    GameObject* go = GameObject::Create("Animal");
    go->transform().SetPosition(at);
    auto* capsule = go->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.6f);
    capsule->SetCenter({0, 0.8f, 0});
    return go->AddComponent<CharacterController>();
  }
  /// Drives with these controls for `seconds`.
  void Drive(CharacterController* a, VehicleControls c, double seconds) {
    a->SetDriverControls(c);
    h.RunSeconds(seconds);
  }
  static VehicleControls Forward(bool run = false) {
    VehicleControls c;
    c.throttle = 1;
    c.run = run;
    return c;
  }

  eng::Harness h;
};

TEST_F(Character, WalksOnFlatGroundAndClimbsAStepButNotAWall) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.25f, true}, {0.6f, false}, {2.0f, false}};
  float x = -20;
  for (const Case& c : cases) {
    // A block across its path 3 m ahead, 1 m deep.
    Box("Block", {x, c.height / 2, 3.5f}, {3, c.height, 1});
    auto* a = Animal({x, 0.05f, 0});
    Drive(a, Forward(), 3.0);
    Vec3 p = a->transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 4.5f) << "over a " << c.height << " m step";
      EXPECT_NEAR(p.y, 0, 0.1f) << "and down again behind it";
    } else {
      EXPECT_LT(p.z, 3.0f - 0.4f + 0.01f) << "stopped by a " << c.height << " m block";
      EXPECT_GT(p.z, 2.4f) << "right in front of it";
      EXPECT_NEAR(p.y, 0, 0.05f);
      EXPECT_TRUE(a->isGrounded());
    }
    x += 10;
  }
}

TEST_F(Character, StandsStillOnAFortyDegreeSlopeAndWalksUpIt) {
  // A slab tilted 40 degrees, rising towards +Z.
  Box("Slope", {0, 4, 10}, {6, 0.5f, 20}, {-40, 0, 0});
  // Drop the animal on the slope (1 m above where its surface is).
  float surfaceY = 4 + (10 - 10) * std::tan(40 * eng::kDeg2Rad) + 0.25f / std::cos(40 * eng::kDeg2Rad);
  auto* a = Animal({0, surfaceY + 1.0f, 10});
  h.RunSeconds(1.0);
  ASSERT_TRUE(a->isGrounded());
  Vec3 rest = a->transform().position();
  h.RunSeconds(3.0);
  EXPECT_LT(Vec3::Distance(a->transform().position(), rest), 0.01f) << "no creeping down the slope";
  EXPECT_GT(a->groundNormal().y, std::cos(41 * eng::kDeg2Rad));
  Drive(a, Forward(), 2.0);
  EXPECT_GT(a->transform().position().y, rest.y + 2.5f) << "walks up it";
  EXPECT_TRUE(a->isGrounded());
}

TEST_F(Character, ASlopeSteeperThanTheLimitCannotBeClimbed) {
  Box("Cliff", {0, 5, 10}, {6, 0.5f, 14}, {-60, 0, 0});
  auto* a = Animal({0, 0.05f, 0});
  Drive(a, Forward(true), 4.0);
  EXPECT_LT(a->transform().position().y, 0.6f) << "no higher than a step";
}

TEST_F(Character, NeverPassesThroughAWallEvenAtTopSpeed) {
  Box("Wall", {0, 1.5f, 6}, {10, 3, 0.2f});
  auto* a = Animal({0, 0.05f, 0});
  a->runSpeed = 60;
  a->acceleration = 500;
  Drive(a, Forward(true), 2.0);
  EXPECT_LT(a->transform().position().z, 6 - 0.1f - 0.4f + 0.01f);
  EXPECT_GT(a->transform().position().z, 5.2f);
  EXPECT_TRUE(a->hitWall());
  EXPECT_NEAR(a->ForwardSpeed(), 0, 0.5f) << "a wall takes the speed";
  // Turning along the wall it walks away again.
  VehicleControls turn = Forward();
  turn.steer = 1;
  Drive(a, turn, 0.6);
  Drive(a, Forward(), 1.0);
  EXPECT_GT(std::fabs(a->transform().position().x), 1.0f);
}

TEST_F(Character, JumpsUnderGravityAndLandsAgain) {
  auto* a = Animal({0, 0.05f, 0});
  h.RunSeconds(0.3);
  ASSERT_TRUE(a->isGrounded());
  VehicleControls jump;
  jump.jump = true;
  a->SetDriverControls(jump);
  float top = 0;
  bool left = false;
  for (int i = 0; i < 90; ++i) {
    h.Step();
    top = std::max(top, a->transform().position().y);
    if (!a->isGrounded()) left = true;
  }
  EXPECT_TRUE(left);
  // v^2 / 2g = 36 / 40 = 0.9 m.
  EXPECT_NEAR(top, 0.9f, 0.15f);
  EXPECT_TRUE(a->isGrounded()) << "back on the ground";
  EXPECT_NEAR(a->transform().position().y, 0, 0.05f);
  // Holding jump does not bounce it again.
  h.RunSeconds(0.5);
  EXPECT_NEAR(a->transform().position().y, 0, 0.05f);
}

TEST_F(Character, WithoutItsCapsuleItSaysSoOnceAndStays) {
  GameObject* go = GameObject::Create("Cow");
  go->transform().SetPosition({0, 2, 0});
  auto* a = go->AddComponent<CharacterController>();
  Drive(a, Forward(), 1.0);
  EXPECT_EQ(go->transform().position(), (Vec3{0, 2, 0}));
  EXPECT_EQ(h.LogCount("CharacterController on 'Cow' needs an upright CapsuleCollider"), 1);
  // A camera without a target says so and stays.
  auto* cam = GameObject::Create("Rig")->AddComponent<CharacterCamera>();
  h.Step(5);
  EXPECT_EQ(h.LogCount("Follow camera on 'Rig' has no target to follow"), 1);
  cam->SetTarget(&go->transform());
  h.Step();
  EXPECT_LT(Vec3::Distance(cam->transform().position(), go->transform().position()), 10.0f);

  std::string error;
  h.AddScene("Bad", [&error](eng::Scene& s) {
    return eng::SceneLoader::LoadSceneJson(eng::Json::parse(R"({"objects": [{"name": "Horse", "components": [
          {"type": "CapsuleCollider"}, {"type": "CharacterController", "slopeLimit": 95}]}]})"),
                                           "farm.json", s, &error);
  });
  EXPECT_FALSE(h.LoadScene("Bad"));
  EXPECT_NE(error.find("farm.json"), std::string::npos) << error;
  EXPECT_NE(error.find("CharacterController.slopeLimit"), std::string::npos) << error;
}

}  // namespace
}  // namespace kits::test

namespace kits::test {
namespace {

TEST_F(Character, TheAutopilotWalksItRoundAClosedLoop) {
  // A rounded rectangle, 30 by 20 metres.
  const std::vector<Vec3> points = {{0, 0, 15}, {5, 0, 20}, {25, 0, 20}, {30, 0, 15},
                                    {30, 0, 5}, {25, 0, 0}, {5, 0, 0},   {0, 0, 5}};
  GameObject* path = GameObject::Create("Loop");
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("P" + std::to_string(i));
    p->transform().SetParent(&path->transform(), false);
    p->transform().SetPosition(points[i]);
  }
  auto* a = Animal({0, 0.05f, 8});
  auto* ap = a->gameObject().AddComponent<Autopilot>();
  ap->speed = 3;
  ap->loop = true;
  ap->Begin(&path->transform());
  float farthest = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    Vec3 p = a->transform().position();
    farthest = std::max({farthest, -p.x, p.x - 30, -p.z, p.z - 20});
    return ap->laps >= 2;
  }, 60 * 120));
  EXPECT_LT(farthest, 3.0f) << "keeps to the loop";
  EXPECT_TRUE(a->isGrounded());
}

}  // namespace
}  // namespace kits::test

namespace kits::test {
namespace {

TEST_F(Character, TheAnimalPrefabStandsOnTheGroundAndRuns) {
  std::string error;
  GameObject* tmpl = eng::SceneLoader::LoadPrefab("kits/Animal", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  GameObject* animal = GameObject::Instantiate(tmpl, Vec3{0, 0.5f, 0}, eng::Quat::Identity());
  auto* a = animal->GetComponent<CharacterController>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(animal->tag(), "Player");
  h.RunSeconds(0.5);
  EXPECT_TRUE(a->isGrounded());
  EXPECT_NEAR(animal->transform().position().y, 0, 0.05f);
  VehicleControls run;
  run.throttle = 1;
  run.run = true;
  a->SetDriverControls(run);
  // Its legs swing while it runs and come to rest when it stops.
  eng::Transform* leg = animal->transform().Find("LegFL");
  ASSERT_NE(leg, nullptr);
  float widest = 0;
  for (int i = 0; i < 120; ++i) {
    h.Step();
    widest = std::max(widest, std::fabs(eng::DeltaAngle(0, leg->localEulerAngles().x)));
  }
  EXPECT_NEAR(a->ForwardSpeed(), a->runSpeed, 0.1f);
  EXPECT_GT(widest, 15.0f);
  a->SetDriverControls({});
  h.RunSeconds(3.0);
  EXPECT_LT(std::fabs(eng::DeltaAngle(0, leg->localEulerAngles().x)), 1.0f);
}

}  // namespace
}  // namespace kits::test

namespace kits::test {
namespace {

// The player's arrow keys against a driver's steer: a key eases the turn in and turns slower,
// so a short tap nudges the heading, a held key turns it steadily and letting go stops it
// soon; a driver (the autopilot) still gets its full rate at once.
TEST_F(Character, TheArrowKeysTurnItGentlyAndADriverTurnsItAtFullRate) {
  struct Case {
    const char* what;
    double hold;             // seconds Right is held (or the driver steers full right)
    bool driver;
    float least, most;       // heading change, degrees, once it has settled
  } cases[] = {
      {"a 0.2 s tap", 0.2, false, 1, 12},
      {"a 0.6 s tap", 0.6, false, 10, 35},
      {"Right held 2 s", 2.0, false, 45, 70},
      {"a driver steering 0.5 s", 0.5, true, 70, 85},
  };
  float x = -24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* a = Animal({x, 0.05f, 0});
    x += 8;
    h.RunSeconds(0.3);
    float turned = 0, last = a->transform().eulerAngles().y;
    auto track = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
        h.Step();
        float now = a->transform().eulerAngles().y;
        turned += eng::DeltaAngle(last, now);
        last = now;
      }
    };
    if (c.driver) {
      VehicleControls steer;
      steer.steer = 1;
      a->SetDriverControls(steer);
      track(c.hold);
      a->SetDriverControls({});
    } else {
      h.HoldKey("Right", true);
      track(c.hold);
      h.HoldKey("Right", false);
    }
    track(0.3);
    const float settled = turned;
    track(1.0);
    EXPECT_GE(turned, c.least);
    EXPECT_LE(turned, c.most);
    EXPECT_NEAR(turned, settled, 0.01f) << "still turning 0.3 s after letting go";
    a->gameObject().SetActive(false);
    if (c.driver) a->ReleaseDriver();
  }
}

// The run button is one thumb on a touch screen: held alone it runs ahead; held with the
// back key it still walks back.
TEST_F(Character, TheRunKeyAloneRunsAheadAndDoesNotOverrideWalkingBack) {
  auto* a = Animal({0, 0.05f, 0});
  h.RunSeconds(0.3);
  h.HoldKey("Left Shift", true);
  h.RunSeconds(1.0);
  EXPECT_NEAR(a->ForwardSpeed(), a->runSpeed, 0.1f);
  h.HoldKey("Down", true);
  h.RunSeconds(1.5);
  EXPECT_NEAR(a->ForwardSpeed(), -a->backSpeed, 0.1f);
  h.HoldKey("Left Shift", false);
  h.HoldKey("Down", false);
  h.RunSeconds(1.5);
  EXPECT_NEAR(a->ForwardSpeed(), 0, 0.01f);
}

}  // namespace
}  // namespace kits::test

namespace kits::test {
namespace {

// The horse of the animal levels moves its jointed legs with its pace: a four-beat walk
// while it gathers speed, a trot at the walking pace, a gallop at a run, the fore legs
// folded in a jump; each knee bends only while its leg swings forward, and all of it
// comes to rest when the horse stands.
TEST_F(Character, TheHorseWalksTrotsGallopsAndTucksItsLegsInAJump) {
  std::string error;
  GameObject* tmpl = eng::SceneLoader::LoadPrefab("missions/vehicles/Horse", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  GameObject* horse = GameObject::Instantiate(tmpl, Vec3{0, 0.5f, -28}, eng::Quat::Identity());  // room to run
  auto* a = horse->GetComponent<CharacterController>();
  auto* gait = horse->GetComponent<AnimalGait>();
  ASSERT_NE(gait, nullptr);
  a->SetPlayerControlled(false);
  h.RunSeconds(0.5);
  ASSERT_TRUE(a->isGrounded());
  EXPECT_EQ(gait->gait(), AnimalGait::Gait::Stand);
  eng::Transform* leg = horse->transform().Find("Body/LegFL");
  eng::Transform* knee = horse->transform().Find("Body/LegFL/Knee");
  ASSERT_NE(leg, nullptr);
  ASSERT_NE(knee, nullptr);

  VehicleControls walk;
  walk.throttle = 1;
  std::vector<AnimalGait::Gait> seen;
  float widestKnee = 0;
  for (int i = 0; i < 150; ++i) {
    a->SetDriverControls(walk);
    h.Step();
    if (seen.empty() || seen.back() != gait->gait()) seen.push_back(gait->gait());
    widestKnee = std::max(widestKnee, eng::DeltaAngle(0, knee->localEulerAngles().x));
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], AnimalGait::Gait::Walk) << "gathering speed it walks first";
  EXPECT_EQ(gait->gait(), AnimalGait::Gait::Trot) << "at the walking pace it trots";
  EXPECT_GT(widestKnee, 20.0f) << "a fore knee bends as its leg swings forward";

  VehicleControls run = walk;
  run.run = true;
  for (int i = 0; i < 120; ++i) {
    a->SetDriverControls(run);
    h.Step();
  }
  EXPECT_EQ(gait->gait(), AnimalGait::Gait::Gallop);

  VehicleControls jump = run;
  jump.jump = true;
  for (int i = 0; i < 3; ++i) {  // held over a physics step
    a->SetDriverControls(jump);
    h.Step();
  }
  a->SetDriverControls(run);
  ASSERT_TRUE(h.RunUntil([&] { return gait->gait() == AnimalGait::Gait::Air; }, 30));
  h.Step(6);
  EXPECT_LT(eng::DeltaAngle(0, leg->localEulerAngles().x), -15.0f) << "the fore leg reaches forward";
  EXPECT_GT(eng::DeltaAngle(0, knee->localEulerAngles().x), 45.0f) << "with its knee folded";

  a->SetDriverControls({});
  ASSERT_TRUE(h.RunUntil([&] { return a->isGrounded(); }, 120));
  h.RunSeconds(3.0);
  EXPECT_EQ(gait->gait(), AnimalGait::Gait::Stand);
  EXPECT_LT(std::fabs(eng::DeltaAngle(0, leg->localEulerAngles().x)), 1.0f);
  EXPECT_LT(std::fabs(eng::DeltaAngle(0, knee->localEulerAngles().x)), 1.0f);
}

}  // namespace
}  // namespace kits::test
