// The motorbike on real physics: its active-control flag, leaning into turns while the body
// stays upright, its camera, and the engine note following the engine speed.
#include <cmath>

#include "VehicleFixture.h"

#include "engine/media/AudioSource.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/EngineSound.h"
#include "kits/vehicles/MotorbikeCamera.h"
#include "kits/vehicles/MotorbikeController.h"

namespace kits::test {
namespace {

// The root sits 0.4 above `at`. The frame box is centred 0.5 above the root and is 0.9 high, so
// its underside starts 0.45 above `at`, clear of the ground.
MotorbikeController* Bike(eng::Vec3 at) {
  eng::GameObject* bike = eng::GameObject::Create("Bike");
  bike->transform().SetPosition(at + eng::Vec3{0, 0.4f, 0});
  auto* rb = bike->AddComponent<eng::Rigidbody>();
  rb->SetMass(260);
  eng::GameObject* body = eng::GameObject::Create("Frame");
  body->transform().SetParent(&bike->transform(), false);
  body->transform().SetLocalPosition({0, 0.5f, 0});
  body->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.9f, 1.9f});
  // The model is a sibling of the frame that carries the collider, so the controller can lean it
  // without turning the collision box.
  eng::GameObject* model = eng::GameObject::Create("Model");
  model->transform().SetParent(&bike->transform(), false);
  auto* mb = bike->AddComponent<MotorbikeController>();
  mb->leanModel = &model->transform();
  // Front wheel first, then rear: the controller's own message names the pair in that order, and
  // the one-wheel test removes the last entry.
  for (float z : {0.75f, -0.75f}) {
    eng::GameObject* w = eng::GameObject::Create("Wheel");
    w->transform().SetParent(&bike->transform(), false);
    w->transform().SetLocalPosition({0, 0, z});
    mb->wheels.push_back(&w->transform());
  }
  return mb;
}

TEST_F(VehicleTest, TheActiveFlagGivesTheBikeThePlayersInputAndItLeansIntoTurnsWithoutFalling) {
  MotorbikeController* bike = Bike({0, 0, 0});
  h.HoldKey("W", true);
  h.RunSeconds(2);
  EXPECT_NEAR(bike->ForwardSpeed(), 0.0f, 0.2f);  // flag not set: the keys do nothing
  // W is still held from the first check, so setting the flag is the only change that can start
  // the bike moving.
  bike->activeControl = true;
  h.RunSeconds(4);
  EXPECT_GT(bike->ForwardSpeed(), 10.0f);
  EXPECT_LT(bike->tilt(), 3.0f);
  // The size of any lean left over from straight riding is the baseline: if it were 2 degrees, the
  // right turn would have to pass 12.
  float straightLean = std::fabs(bike->lean());
  h.HoldKey("D", true);
  h.RunSeconds(1.5);
  EXPECT_GT(bike->lean(), 10.0f);  // right turn: leans right
  EXPECT_GT(bike->lean(), straightLean + 10.0f);
  EXPECT_LE(bike->lean(), bike->maxLean);
  EXPECT_LT(bike->tilt(), 5.0f);  // the body itself stays upright
  // D is released before A goes down so the two steering keys never act together. W stays held, so
  // the bike enters the left turn under power and has to swing through upright to reach -10.
  h.HoldKey("D", false);
  h.HoldKey("A", true);
  h.RunSeconds(2);
  EXPECT_LT(bike->lean(), -10.0f);
  h.HoldKey("A", false);
  h.HoldKey("W", false);
  h.HoldKey("S", true);
  h.RunSeconds(6);
  EXPECT_LT(bike->tilt(), 5.0f);
  // The flag is cleared while S is still down, then the bike gets two seconds to come to rest
  // without the player's input.
  bike->activeControl = false;
  h.HoldKey("S", false);
  h.RunSeconds(2);
  EXPECT_NEAR(bike->ForwardSpeed(), 0.0f, 0.3f);
}

TEST_F(VehicleTest, KitCamerasFollowTheirTargetsAndAWallPullsThemIn) {
  CarController* car = Car("Car", {0, 0, 0});
  // Twenty units to the side keeps the bike clear of the wall raised later, which reaches only 5
  // to either side of the car.
  MotorbikeController* bike = Bike({20, 0, 0});
  auto* carCam = eng::GameObject::Create("CarRig")->AddComponent<CarCamera>();
  auto* bikeCam = eng::GameObject::Create("BikeRig")->AddComponent<MotorbikeCamera>();
  carCam->SetTarget(&car->gameObject());
  bikeCam->SetTarget(&bike->transform());
  Drive(car);
  bike->activeControl = true;
  h.HoldKey("W", true);
  h.RunSeconds(4);
  // The element type is spelled out because the two pointers have different types, from which a
  // plain braced list could not deduce one.
  for (FollowCamera* cam : std::initializer_list<FollowCamera*>{carCam, bikeCam}) {
    eng::Transform* t = cam->FollowTarget();
    eng::Vec3 behind = t->position() - cam->transform().position();
    EXPECT_GT(behind.z, 4.0f);
    EXPECT_LT(behind.Magnitude(), 12.0f);
    EXPECT_GT(eng::Vec3::Dot(cam->transform().forward(), t->forward()), 0.8f);
  }
  h.HoldKey("W", false);
  h.HoldKey("S", true);
  h.RunSeconds(5);
  h.HoldKey("S", false);
  // A wall right behind the car: the camera comes in front of it.
  eng::Vec3 p = Position(car);
  // Centred 3.5 behind the car and 0.4 thick, the wall has its near face at p.z - 3.3, the limit
  // checked below. The chassis ends 2.1 behind the car's centre, which leaves a gap of 1.2.
  Wall("Wall", {p.x, 2, p.z - 3.5f}, {10, 6, 0.4f});
  h.Step(2);
  EXPECT_TRUE(carCam->pulledIn());
  EXPECT_GT(carCam->transform().position().z, p.z - 3.3f);
  EXPECT_FALSE(bikeCam->pulledIn());
}

TEST_F(VehicleTest, TheEngineNoteRisesWithTheEngineSpeed) {
  CarController* car = Car("Car", {0, 0, 0});
  auto* src = car->gameObject().AddComponent<eng::AudioSource>();
  car->gameObject().AddComponent<EngineSound>();
  Drive(car);
  h.RunSeconds(1);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip.name(), "vehicle_engine");
  float idle = src->pitch;
  h.HoldKey("W", true);
  float highest = idle;
  bool dropped = false;  // a gear change lowers the note again
  for (int i = 0; i < 60 * 8; ++i) {
    h.Step();
    // Measured against the highest pitch so far: after a peak of 1.5, a pitch of 1.25 counts as a
    // drop, while 1.35 does not. One such step is enough.
    if (src->pitch < highest - 0.2f) dropped = true;
    highest = std::max(highest, src->pitch);
  }
  EXPECT_GT(highest, idle + 0.6f);
  EXPECT_TRUE(dropped);
}

TEST_F(VehicleTest, ABikeWithOneWheelSaysSoOnce) {
  MotorbikeController* bike = Bike({0, 0, 0});
  // The wheel leaves the list before the harness takes its first step, and the full second of
  // steps that follows would expose a message repeated on every step.
  bike->wheels.pop_back();
  bike->activeControl = true;
  h.RunSeconds(1);
  EXPECT_EQ(h.LogCount("MotorbikeController on 'Bike' needs two wheels (front, rear), has 1: the motorbike does nothing"), 1);
}

}  // namespace
}  // namespace kits::test
