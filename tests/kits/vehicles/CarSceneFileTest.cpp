// A car written in a scene file: it loads and drives; values out of range are refused at load
// with the file, the object and the field named.
#include "VehicleFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace kits::test {
namespace {

// Both tests load this scene and vary just two things in it, the controller and the mass. The
// wheels are empty child objects without colliders, which the controller finds through the paths
// in its "wheels" list. The car's one collider sits on the Body child, above the wheels.
eng::Json CarScene(const eng::Json& controller, float mass = 1100) {
  eng::Json doc = eng::Json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Car", "position": [0, 0.6, 0], "components": [{"type": "Rigidbody", "mass": 1100}],
     "children": [
       {"name": "Body", "position": [0, 0.45, 0], "components": [{"type": "BoxCollider", "size": [1.8, 0.9, 4.2]}]},
       {"name": "FL", "position": [-0.8, 0, 1.35]}, {"name": "FR", "position": [0.8, 0, 1.35]},
       {"name": "RL", "position": [-0.8, 0, -1.35]}, {"name": "RR", "position": [0.8, 0, -1.35]}]}]})");
  // Index 1 is the car and its component 0 the Rigidbody, so the order inside the literal matters:
  // with another object put before the car, the mass and the controller would land on the wrong
  // one.
  doc["objects"][1]["components"][0]["mass"] = mass;
  doc["objects"][1]["components"].push_back(controller);
  return doc;
}

TEST_F(VehicleTest, ACarFromASceneFileLoadsAndDrives) {
  eng::Json car = {{"type", "CarController"}, {"preset", "ParkingCar"}, {"playerOnStart", true},
                   {"wheels", {"Car/FL", "Car/FR", "Car/RL", "Car/RR"}}};
  std::string error;
  // The builder holds car and error by reference, so both must live until LoadScene below has run.
  h.AddScene("Cars", [&](eng::Scene& scene) {
    return eng::SceneLoader::LoadSceneJson(CarScene(car), "Cars.json", scene, &error);
  });
  ASSERT_TRUE(h.LoadScene("Cars")) << error;
  // Nothing here registers the car by hand: "playerOnStart" has to make it the player vehicle, or
  // the key would move nothing.
  h.HoldKey("W", true);
  h.RunSeconds(3);
  CarController* c = CarKit::PlayerVehicle();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name(), "Car");
  EXPECT_GT(c->ForwardSpeed(), 5.0f);
  EXPECT_LT(c->ForwardSpeed(), 12.5f);  // the parking car's top speed
}

TEST_F(VehicleTest, OutOfRangeValuesAreRefusedAtLoadWithFileObjectAndField) {
  struct Case {
    eng::Json controller;
    std::string field;
    // The default is a valid mass, so the first three cases can fail through their controller
    // alone. The last one turns this round: a plain controller and a mass of -5.
    float mass = 1100;
  };
  const Case cases[] = {
      {{{"type", "CarController"}, {"wheels", eng::Json::array()}}, "wheels"},
      {{{"type", "CarController"}, {"preset", "Custom"}, {"tuning", {{"maxSpeed", -5}}}, {"wheels", {"Car/FL"}}},
       "maxSpeed"},
      {{{"type", "CarController"}, {"tuning", {{"wheel", {{"radius", 0}}}}}, {"wheels", {"Car/FL"}}}, "radius"},
      {{{"type", "CarController"}, {"wheels", {"Car/FL"}}}, "mass", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh scene and error for each case, so no message from an earlier case can satisfy the
    // checks.
    eng::Scene scene;
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::LoadSceneJson(CarScene(c.controller, c.mass), "Cars.json", scene, &error));
    EXPECT_NE(error.find("Cars.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Car"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_TRUE(error.find("out of range") != std::string::npos || error.find("refused") != std::string::npos) << error;
  }
}

}  // namespace
}  // namespace kits::test
