// The aeroplane on real physics: it rolls on its wheels below the take-off speed, climbs
// above it, loses its lift in a stall; a controller without its body or with bad values says so.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightController.h"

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

TEST_F(Flight, LosesItsLiftInAStall) {
  auto* p = Aeroplane({0, 400, 0});
  p->startPower = 0.6f;
  p->body()->SetVelocity({0, 0, 45});
  p->Awake();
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
