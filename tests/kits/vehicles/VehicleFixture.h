// Shared set-up of the vehicle-kit tests: a harness with the kit registered, a flat ground,
// walls, and cars built the way a prefab builds them (body, chassis box, four wheel objects).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/RegisterVehicles.h"

namespace kits::test {

// Googletest builds a new fixture for each test, so each one starts with its own harness and
// ground. The harness is constructed before the constructor body runs, so it already exists when
// the ground is created.
class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() : h(Options()) { Ground(); }
  // Runs while the harness's argument is being evaluated, so the engine and kit types are
  // registered before the harness is built.
  static eng::HarnessOptions Options() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    return {};
  }

  // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height that the tests
  // pass for their vehicles.
  static eng::GameObject* Ground(float size = 2000) {
    eng::GameObject* g = eng::GameObject::Create("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<eng::BoxCollider>()->SetSize({size, 1, size});
    return g;
  }
  // `at` is the centre of the box, not its foot: a height of 6 centred at y = 2 spans -1 to 5, so
  // the wall reaches below ground level and leaves no gap.
  static eng::GameObject* Wall(const std::string& name, eng::Vec3 at, eng::Vec3 size) {
    eng::GameObject* w = eng::GameObject::Create(name);
    w->transform().SetPosition(at);
    w->AddComponent<eng::BoxCollider>()->SetSize(size);
    return w;
  }

  /// A car standing at `at` facing +Z (yaw in degrees), as the prefabs build one.
  static CarController* Car(const std::string& name, eng::Vec3 at, CarPreset preset = CarPreset::RoadCar,
                            float yaw = 0, bool withWheels = true) {
    eng::GameObject* car = eng::GameObject::Create(name);
    car->transform().SetPosition(at + eng::Vec3{0, 0.5f, 0});
    car->transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
    auto* rb = car->AddComponent<eng::Rigidbody>();
    rb->SetMass(preset == CarPreset::ArmyVehicle ? 3500.0f : 1200.0f);
    rb->SetAngularDrag(0.1f);
    eng::GameObject* body = eng::GameObject::Create("Body");
    body->transform().SetParent(&car->transform(), false);
    body->transform().SetLocalPosition({0, 0.45f, 0});
    body->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 0.9f, 4.2f});
    // The preset is set after the component is added but before the caller can step the harness.
    auto* cc = car->AddComponent<CarController>();
    cc->preset = preset;
    if (withWheels) {
      // Front left, front right, rear left, rear right, as seen by a driver facing +Z. Wheel0 to
      // Wheel3 and the controller's list keep this order.
      const eng::Vec3 places[] = {{-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
      for (int i = 0; i < 4; ++i) {
        eng::GameObject* w = eng::GameObject::Create("Wheel" + std::to_string(i));
        w->transform().SetParent(&car->transform(), false);
        w->transform().SetLocalPosition(places[i]);
        cc->wheels.push_back(&w->transform());
      }
    }
    return cc;
  }
  // For cars only: the motorbike takes the keys through its own `activeControl` flag. Call this
  // before expecting held keys to move the car.
  static void Drive(CarController* car) {
    CarKit::RegisterPlayerVehicle(car);
    CarKit::AllowControl(car, true);
  }
  static eng::Vec3 Position(CarController* car) { return car->transform().position(); }

  eng::Harness h;
};

}  // namespace kits::test
