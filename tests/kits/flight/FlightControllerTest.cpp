// The aeroplane on real physics: it rolls on its wheels below the take-off speed, climbs
// above it, loses its lift in a stall; a controller without its body or with bad values says so.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightController.h"
#include "kits/vehicles/Autopilot.h"

namespace kits::test {
namespace {

using eng::GameObject;
using eng::Vec3;

class Flight : public ::testing::Test {
 protected:
  Flight() : h(Options()) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({600, 1, 3000});
  }
  static eng::HarnessOptions Options() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    return {};
  }
  /// The aeroplane as levels hold it: the body on the vehicle, the controller on its first child.
  FlightController* Aeroplane(Vec3 at) {
    GameObject* root = GameObject::Create("Aeroplane");
    root->transform().SetPosition(at);
    auto* rb = root->AddComponent<eng::Rigidbody>();
    rb->SetMass(1200);
    GameObject* plane = GameObject::Create("Plane");
    plane->transform().SetParent(&root->transform(), false);
    plane->AddComponent<eng::BoxCollider>()->SetSize({1.2f, 1, 6});
    auto* wing = plane->AddComponent<eng::BoxCollider>();
    wing->SetSize({10, 0.15f, 1.6f});
    return plane->AddComponent<FlightController>();
  }
  static VehicleControls Power(float thrust) {
    VehicleControls c;
    c.thrust = thrust;
    return c;
  }
  float Height(FlightController* p) { return p->transform().position().y; }

  eng::Harness h;
};

TEST_F(Flight, RollsOnItsWheelsBelowTakeOffSpeedAndClimbsAboveIt) {
  auto* p = Aeroplane({0, 1.2f, -1400});
  h.RunSeconds(1.0);
  ASSERT_TRUE(p->isGrounded());
  float rest = Height(p);
  EXPECT_GT(rest, 0.6f) << "standing on its legs, the fuselage clear of the ground";
  p->SetDriverControls(Power(1));
  // Up to nine tenths of the take-off speed it keeps its wheels on the runway.
  ASSERT_TRUE(h.RunUntil([&] {
    EXPECT_TRUE(p->isGrounded()) << "at " << p->airSpeed() << " m/s";
    EXPECT_LT(Height(p), rest + 0.35f) << "the legs only unload";
    return p->airSpeed() > 0.9f * p->takeOffSpeed;
  }, 60 * 30));
  EXPECT_GT(p->power(), 0.9f);
  // Faster than the take-off speed the wings carry it up.
  h.RunSeconds(12);
  EXPECT_FALSE(p->isGrounded());
  EXPECT_GT(Height(p), 30.0f);
  EXPECT_GT(p->airSpeed(), p->stallSpeed);
  EXPECT_FALSE(p->isStalled());
  EXPECT_NEAR(p->transform().position().x, 0, 5.0f) << "straight down the runway";
}

TEST_F(Flight, TheStickPitchesRollsAndYawsItInLevelFlight) {
  struct Case {
    const char* what;
    VehicleControls c;
    std::function<float(const eng::Transform&)> measure;
    float atLeast;
  };
  VehicleControls pitchUp, rollRight, yawRight;
  pitchUp.pitch = 0.5f;
  rollRight.roll = 1;
  yawRight.yaw = 1;
  std::vector<Case> cases = {
      {"back stick lifts the nose", pitchUp, [](const eng::Transform& t) { return t.forward().y; }, 0.15f},
      {"right roll puts the right wing down", rollRight, [](const eng::Transform& t) { return -t.right().y; }, 0.3f},
      {"right rudder turns the nose right", yawRight, [](const eng::Transform& t) { return t.forward().x; }, 0.1f}};
  float x = 0;
  for (const Case& k : cases) {
    auto* p = Aeroplane({x, 400, 0});
    x += 200;
    p->startPower = 0.5f;
    p->Awake();
    p->body()->SetVelocity({0, 0, 40});
    p->SetDriverControls(k.c);
    h.RunSeconds(0.6);
    EXPECT_GT(k.measure(p->transform()), k.atLeast) << k.what;
    GameObject::Destroy(&p->transform().parent()->gameObject());
  }
}

TEST_F(Flight, LandsOnItsWheelsAndBrakesToAStop) {
  auto* p = Aeroplane({0, 40, -1300});
  p->startPower = 0.3f;
  p->Awake();
  p->body()->SetVelocity({0, 0, 36});
  // The approach: engine idle, the nose held for a sink of 2 m/s, brakes once down.
  bool touched = false;
  float touchdownSink = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    VehicleControls c = Power(-1);
    float sink = p->body()->velocity().y;
    c.pitch = std::clamp((-2.0f - sink) * 0.3f, -1.0f, 1.0f);
    if (p->isGrounded()) {
      if (!touched) touchdownSink = sink;
      touched = true;
      c.pitch = 0;
      c.handbrake = 1;
    }
    p->SetDriverControls(c);
    return touched && p->body()->velocity().Magnitude() < 0.3f;
  }, 60 * 90));
  EXPECT_GT(touchdownSink, -4.0f) << "a gentle touchdown";
  EXPECT_TRUE(p->isGrounded());
  EXPECT_GT(p->transform().up().y, 0.98f) << "upright on its wheels";
  EXPECT_GT(Height(p), 0.6f) << "on its legs, not its belly";
  EXPECT_NEAR(p->transform().position().x, 0, 5.0f);
}

TEST_F(Flight, LosesItsLiftInAStall) {
  auto* p = Aeroplane({0, 400, 0});
  p->startPower = 0.6f;
  p->body()->SetVelocity({0, 0, 45});
  p->Awake();
  p->SetDriverControls(Power(0));  // hands off the stick, the raw controls centred
  h.RunSeconds(1.0);
  EXPECT_GT(p->liftRatio(), 0.8f) << "at 45 m/s the wings carry it";
  EXPECT_FALSE(p->isStalled());
  // Engine off, and the pilot pulls to hold the height as the aeroplane slows, until the
  // wings give up.
  auto hold = [&] {
    VehicleControls c = Power(-1);
    c.pitch = std::clamp((400 - Height(p)) * 0.1f - p->body()->velocity().y * 0.3f, -1.0f, 1.0f);
    p->SetDriverControls(c);
  };
  ASSERT_TRUE(h.RunUntil([&] { hold(); return p->airSpeed() < p->stallSpeed; }, 60 * 40));
  float before = Height(p);
  EXPECT_GT(before, 395.0f) << "held its height while the wings carried it";
  ASSERT_TRUE(h.RunUntil([&] { hold(); return p->airSpeed() < p->stallSpeed * 0.85f; }, 60 * 20));
  for (int i = 0; i < 60; ++i) { hold(); h.Step(); }
  EXPECT_TRUE(p->isStalled());
  EXPECT_LT(p->liftRatio(), 0.5f);
  EXPECT_LT(Height(p), before - 10.0f) << "pulling does not keep it up";
  EXPECT_LT(p->body()->velocity().y, -5.0f);
}

// The player's keys ask for angles: a held key climbs or banks only so far, a tap climbs
// instead of looping, and letting go brings nose and wings back to level flight.
TEST_F(Flight, HeldKeysClimbAndBankToALimitAndLevelOffWhenLetGo) {
  struct Case {
    const char* what;
    const char* key;
    float holdSeconds;
    std::function<float(FlightController&)> angle;
    float atLeast, atMost;
  };
  auto pitch = [](FlightController& p) { return p.pitchAngle(); };
  auto bank = [](FlightController& p) { return p.bankAngle(); };
  std::vector<Case> cases = {
      {"a one-second tap of nose-up climbs", "S", 1.0f, pitch, 5.0f, 30.0f},
      {"nose-up held for eight seconds does not loop", "S", 8.0f, pitch, 10.0f, 30.0f},
      {"nose-down held for eight seconds does not dive steeply", "W", 8.0f, pitch, -30.0f, -10.0f},
      {"right roll held for six seconds banks to the limit only", "D", 6.0f, bank, 35.0f, 55.0f},
      {"left roll held for six seconds banks to the limit only", "A", 6.0f, bank, -55.0f, -35.0f}};
  float x = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto* p = Aeroplane({x, 600, 0});
    x += 400;
    p->startPower = 0.6f;
    p->Awake();
    p->body()->SetVelocity({0, 0, 45});
    float startHeight = Height(p), extreme = 0;
    h.HoldKey(k.key, true);
    for (int f = 0; f < static_cast<int>(k.holdSeconds * 60); ++f) {
      h.Step();
      float a = k.angle(*p);
      if (std::fabs(a) > std::fabs(extreme)) extreme = a;
      ASSERT_GT(p->transform().up().y, 0.5f) << "over on its back or its side after " << f / 60.0f << " s";
      ASSERT_FALSE(p->isStalled()) << "after " << f / 60.0f << " s";
    }
    h.HoldKey(k.key, false);
    EXPECT_GE(extreme, k.atLeast);
    EXPECT_LE(extreme, k.atMost);
    if (k.key == std::string("S")) {
      EXPECT_GT(Height(p), startHeight + 5.0f) << "it climbed";
    }
    // Let go: back to straight and level within a few seconds.
    h.RunSeconds(5.0);
    EXPECT_LT(std::fabs(p->pitchAngle()), 6.0f);
    EXPECT_LT(std::fabs(p->bankAngle()), 6.0f);
    EXPECT_FALSE(p->isStalled());
    // and holds its height as its speed settles.
    const float levelled = Height(p);
    h.RunSeconds(6.0);
    EXPECT_NEAR(Height(p), levelled, 8.0f);
    GameObject::Destroy(&p->transform().parent()->gameObject());
    h.Step();
  }
}

// Engine cut and hands off the stick, the assist holds the height while it can and then lets
// the aeroplane glide down: it never stalls.
TEST_F(Flight, WithTheEngineCutAndTheStickLetGoItGlidesInsteadOfStalling) {
  auto* p = Aeroplane({0, 600, 0});
  p->startPower = 0.6f;
  p->Awake();
  p->body()->SetVelocity({0, 0, 40});
  h.HoldKey("Left Ctrl", true);
  for (int f = 0; f < 60 * 40; ++f) {
    h.Step();
    ASSERT_FALSE(p->isStalled()) << "after " << f / 60.0f << " s at " << p->airSpeed() << " m/s";
  }
  h.HoldKey("Left Ctrl", false);
  EXPECT_LT(p->power(), 0.01f);
  EXPECT_LT(Height(p), 580.0f) << "it glided down";
  EXPECT_GT(p->airSpeed(), p->stallSpeed);
  EXPECT_LT(std::fabs(p->bankAngle()), 5.0f);
}

// A landing on the keys: the engine to idle and the stick let go, it holds its height until
// it is slow, glides down onto the runway and touches gently; the wheel brakes stop it.
TEST_F(Flight, OnTheKeysItLandsWithTheEngineIdleAndTheStickLetGo) {
  auto* p = Aeroplane({0, 25, -1400});
  p->startPower = 0.4f;
  p->Awake();
  p->body()->SetVelocity({0, 0, 36});
  h.HoldKey("Left Ctrl", true);
  float touchdownSink = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    touchdownSink = p->body()->velocity().y;
    EXPECT_FALSE(p->isStalled());
    return p->isGrounded();
  }, 60 * 60));
  EXPECT_GT(touchdownSink, -3.0f) << "a gentle touchdown";
  h.HoldKey("Space", true);
  ASSERT_TRUE(h.RunUntil([&] { return p->body()->velocity().Magnitude() < 0.3f; }, 60 * 60));
  h.HoldKey("Space", false);
  h.HoldKey("Left Ctrl", false);
  EXPECT_TRUE(p->isGrounded());
  EXPECT_GT(p->transform().up().y, 0.98f) << "upright on its wheels";
  EXPECT_NEAR(p->transform().position().x, 0, 5.0f) << "straight down the runway";
  EXPECT_LT(p->transform().position().z, 1400.0f) << "on the runway";
}

// Whatever the aeroplane does, the chase camera keeps it ahead and the horizon in view: it
// takes on part of a climb, a dive or a bank, never looks steeply up or down and never turns
// over; its far sea stays level under it.
TEST_F(Flight, TheChaseCameraKeepsTheHorizonWhateverTheAttitude) {
  struct Case {
    const char* what;
    eng::Quat attitude;
    std::function<bool(const eng::Transform&)> leans;
  };
  std::vector<Case> cases = {
      {"climbing steeply it looks up a little", eng::Quat::Euler(-70, 0, 0),
       [](const eng::Transform& c) { return c.forward().y > 0.05f; }},
      {"diving steeply it looks down a little more", eng::Quat::Euler(70, 0, 0),
       [](const eng::Transform& c) { return c.forward().y < -0.35f; }},
      {"banked hard right it rolls a little right", eng::Quat::Euler(0, 0, -80),
       [](const eng::Transform& c) { return c.right().y < -0.1f; }},
      {"on its back it stays upright", eng::Quat::Euler(0, 0, 180),
       [](const eng::Transform& c) { return c.up().y > 0.95f; }}};
  std::string error;
  GameObject* tmpl = eng::SceneLoader::LoadPrefab("kits/FlightCamera", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  float x = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* plane = GameObject::Create("Flyer");
    plane->transform().SetPositionAndRotation({x, 300, 0}, k.attitude);
    x += 500;
    GameObject* camObject = GameObject::Instantiate(tmpl, Vec3{x, 300, -20}, eng::Quat::Identity());
    auto* cam = camObject->GetComponent<FlightCamera>();
    ASSERT_NE(cam, nullptr);
    cam->SetTarget(&plane->transform());
    for (int f = 0; f < 180; ++f) {
      // Flying on along its nose at 40 m/s.
      plane->transform().SetPosition(plane->transform().position() + plane->transform().forward() * (40.0f / 60));
      h.Step();
      const eng::Transform& c = camObject->transform();
      ASSERT_LT(std::fabs(c.forward().y), 0.7f) << "looking steeply up or down after " << f << " frames";
      ASSERT_GT(c.up().y, 0.75f) << "turned over after " << f << " frames";
      Vec3 toPlane = (plane->transform().position() - c.position()).Normalized();
      ASSERT_GT(Vec3::Dot(toPlane, c.forward()), 0.9f) << "the aeroplane out of the middle of the view";
    }
    EXPECT_TRUE(k.leans(camObject->transform()));
    eng::Transform* horizon = camObject->transform().Find("Horizon");
    ASSERT_NE(horizon, nullptr);
    Vec3 under = horizon->position(), at = camObject->transform().position();
    EXPECT_NEAR(under.x, at.x, 1.0f);
    EXPECT_NEAR(under.z, at.z, 1.0f);
    EXPECT_NEAR(under.y, -1.5f, 1e-3f);
    EXPECT_GT(horizon->up().y, 0.999f) << "level";
    GameObject::Destroy(plane);
    GameObject::Destroy(camObject);
  }
}

TEST_F(Flight, TheAutopilotTakesOffAndFliesAClosedCircuit) {
  // A circuit 70 metres up over the runway, 1.6 by 1 kilometres.
  const std::vector<Vec3> points = {{0, 70, 200},  {0, 70, 700},    {-300, 70, 1000}, {-700, 70, 1000},
                                    {-1000, 70, 700}, {-1000, 70, 200}, {-700, 70, -100}, {-300, 70, -100}};
  GameObject* path = GameObject::Create("Circuit");
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("P" + std::to_string(i));
    p->transform().SetParent(&path->transform(), false);
    p->transform().SetPosition(points[i]);
  }
  GameObject* field = GameObject::Create("Field");
  field->transform().SetPosition({-500, -0.6f, 450});
  field->AddComponent<eng::BoxCollider>()->SetSize({3000, 1, 3000});
  auto* p = Aeroplane({0, 1.0f, -300});
  auto* ap = p->transform().parent()->gameObject().AddComponent<Autopilot>();
  ap->speed = 38;
  ap->loop = true;
  ap->Begin(&path->transform());
  float lowest = 1000, highest = 0;
  bool airborne = false;
  ASSERT_TRUE(h.RunUntil([&] {
    float y = Height(p);
    if (!p->isGrounded() && y > 20) airborne = true;
    if (airborne) {
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
      EXPECT_FALSE(p->isStalled()) << "at " << p->transform().position().x << ", " << p->transform().position().z;
    }
    return ap->laps >= 2;
  }, 60 * 400)) << "reached waypoint " << ap->waypoint << " of lap " << ap->laps;
  EXPECT_GT(lowest, 15.0f) << "never back down to the ground";
  EXPECT_LT(highest, 150.0f);
}

// A route flown below the take-off speed is a landing: from an approach 40 m wide of the
// runway's line it lines up, comes down onto the runway, rolls out on the brakes, then taxis
// off to the stand, where it holds still.
TEST_F(Flight, TheAutopilotLandsRollsOutAndTaxisToTheStand) {
  const std::vector<Vec3> points = {{0, 0.8f, -600}, {0, 0.8f, -350}, {25, 0.8f, -300}};
  GameObject* path = GameObject::Create("Landing");
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("P" + std::to_string(i));
    p->transform().SetParent(&path->transform(), false);
    p->transform().SetPosition(points[i]);
  }
  auto* p = Aeroplane({40, 45, -1300});
  p->startPower = 0.5f;
  p->Awake();
  p->body()->SetVelocity({0, 0, 36});
  auto* ap = p->transform().parent()->gameObject().AddComponent<Autopilot>();
  ap->speed = 10;
  ap->Begin(&path->transform());
  bool touched = false;
  float touchdownSink = 0, touchdownZ = 0, touchdownX = 0, finalOffset = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    if (!touched && p->isGrounded()) {
      touched = true;
      touchdownSink = p->body()->velocity().y;
      touchdownZ = p->transform().position().z;
      touchdownX = p->transform().position().x;
    }
    if (!touched) {
      EXPECT_FALSE(p->isStalled()) << "at z " << p->transform().position().z;
      // The last 200 m of the approach.
      if (p->transform().position().z > -800) finalOffset = std::max(finalOffset, std::fabs(p->transform().position().x));
    }
    return ap->finished;
  }, 60 * 120)) << "heading for waypoint " << ap->waypoint;
  EXPECT_GT(touchdownSink, -3.0f) << "a gentle touchdown";
  EXPECT_NEAR(touchdownZ, -600.0f, 50.0f) << "down at the touchdown point";
  EXPECT_NEAR(touchdownX, 0.0f, 5.0f) << "on the runway's centreline";
  EXPECT_LT(finalOffset, 5.0f) << "lined up with the runway on the final approach";
  h.RunSeconds(3.0);
  Vec3 at = p->transform().position();
  EXPECT_LT(eng::Vec3::Distance({at.x, 0, at.z}, {25, 0, -300}), 8.0f) << at.x << ", " << at.z;
  EXPECT_TRUE(p->isGrounded());
  EXPECT_GT(p->transform().up().y, 0.98f) << "upright on its wheels";
  EXPECT_LT(p->body()->velocity().Magnitude(), 0.3f) << "standing at the stand";
  EXPECT_LT(p->power(), 0.02f) << "the engine idle";
}

TEST_F(Flight, TheAeroplanePrefabStandsLevelOnItsWheels) {
  std::string error;
  GameObject* tmpl = eng::SceneLoader::LoadPrefab("kits/Aeroplane", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  GameObject* plane = GameObject::Instantiate(tmpl, Vec3{0, 1.5f, 0}, eng::Quat::Identity());
  EXPECT_EQ(plane->tag(), "Player");
  auto* p = DrivableVehicle::On(*plane);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->vehicleKind(), VehicleKind::Aeroplane);
  EXPECT_EQ(&p->gameObject(), &plane->transform().GetChild(0)->gameObject()) << "on the first child";
  auto* fc = static_cast<FlightController*>(p);
  h.RunSeconds(2.0);
  EXPECT_TRUE(fc->isGrounded());
  EXPECT_LT(std::fabs(p->transform().forward().y), 0.03f) << "level";
  EXPECT_GT(p->transform().position().y, 0.6f) << "the fuselage clear of the ground";
  EXPECT_LT(fc->body()->velocity().Magnitude(), 0.05f) << "standing still";
}

TEST_F(Flight, OnTheTestTrackTheAnimalAndTheAeroplaneGoRoundTheirLoopsByAutopilot) {
  h.AddSceneFile("VehicleTestTrack", "VehicleTestTrack.json");
  ASSERT_TRUE(h.LoadScene("VehicleTestTrack"));
  eng::ScriptRunner runner(h);
  // Five presses of the vehicle key bring the animal, a sixth the aeroplane.
  eng::ScriptResult r = runner.Run(
      "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
      "autopilot @AnimalPath 3\nautopilot wait 240\nautopilot stop\n"
      "key Tab\nautopilot @SkyPath 32\nautopilot wait 240\n",
      "track.script");
  ASSERT_TRUE(r.ok) << r.message;
  GameObject* animal = h.Find("Animal");
  GameObject* plane = h.Find("Aeroplane/Plane");
  ASSERT_TRUE(animal && plane);
  // Both ended where their loops began.
  EXPECT_LT(eng::Vec3::Distance(animal->transform().position(), {26, animal->transform().position().y, -32}), 6.0f);
  Vec3 p = plane->transform().position();
  EXPECT_LT(eng::Vec3::Distance({p.x, 0, p.z}, {-229, 0, -107}), 12.0f);
  EXPECT_GT(p.y, 30.0f) << "still flying";
}

TEST_F(Flight, WithoutABodyItSaysSoOnceAndBadValuesAreRefusedAtLoad) {
  GameObject* go = GameObject::Create("Glider");
  go->transform().SetPosition({0, 50, 0});
  auto* p = go->AddComponent<FlightController>();
  p->SetDriverControls(Power(1));
  h.RunSeconds(1.0);
  EXPECT_EQ(go->transform().position(), (Vec3{0, 50, 0}));
  EXPECT_EQ(h.LogCount("FlightController on 'Glider' needs a Rigidbody"), 1);
  auto* cam = GameObject::Create("Chase")->AddComponent<FlightCamera>();
  cam->SetTarget(&go->transform());
  h.Step();
  EXPECT_GT(Vec3::Distance(cam->transform().position(), go->transform().position()), 5.0f);

  std::string error;
  h.AddScene("Bad", [&error](eng::Scene& s) {
    return eng::SceneLoader::LoadSceneJson(eng::Json::parse(R"({"objects": [{"name": "Plane", "components": [
          {"type": "FlightController", "gearLength": 0}]}]})"),
                                           "airfield.json", s, &error);
  });
  EXPECT_FALSE(h.LoadScene("Bad"));
  EXPECT_NE(error.find("airfield.json"), std::string::npos) << error;
  EXPECT_NE(error.find("FlightController.gearLength"), std::string::npos) << error;
}

}  // namespace
}  // namespace kits::test
