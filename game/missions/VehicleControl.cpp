/*
 * Gives a vehicle to the player, takes it away again and tells where it is. TakeControl looks for
 * each kind of controller in turn and passes the shared steps to Follow, while the release
 * functions only switch input off. PlayerVehiclePosition works separately, from the lists of the
 * LevelManager.
 */
#include "game/missions/VehicleControl.h"

#include "engine/core/GameObject.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionKits.h"
#include "kits/character/CharacterCamera.h"
#include "kits/character/CharacterController.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightController.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/CarKit.h"
#include "kits/vehicles/MotorbikeCamera.h"
#include "kits/vehicles/MotorbikeController.h"

namespace game::missions {

namespace {

/// The steps every kind shares after its own control step: the camera rig to the
/// controller, its target, the controls, the mini-map.
template <typename Camera, typename Aim>
void Follow(const VehicleHandOver& h, eng::Transform& controller, eng::GameObject& mapTarget, Aim aim) {
  // The rig is moved even when it lacks the expected camera component; only the aiming is skipped.
  // `aim` is passed in because the car camera takes a GameObject as its target and the others a
  // Transform.
  if (h.followCamera) {
    h.followCamera->transform().SetPosition(controller.position());
    if (auto* cam = h.followCamera->GetComponent<Camera>()) aim(*cam);
  }
  if (h.controls) h.controls->SetActive(true);
  if (h.miniMap) PointMiniMap(h.miniMap, &mapTarget);
}

}  // namespace

// The kinds are not exclusive: a vehicle with a car controller and a flying first child returns 2,
// and the later kind places the camera last. A null vehicle returns 0 and leaves the camera,
// controls and map alone.
int TakeControl(const VehicleHandOver& h) {
  if (!h.vehicle) return 0;
  eng::GameObject& v = *h.vehicle;
  int kinds = 0;
  if (auto* car = v.GetComponent<kits::CarController>()) {
    car->SetPlayerControlled(true);
    Follow<kits::CarCamera>(h, car->transform(), v, [&](kits::CarCamera& c) { c.SetTarget(&v); });
    ++kinds;
  }
  if (auto* bike = v.GetComponent<kits::MotorbikeController>()) {
    bike->SetPlayerControlled(true);
    Follow<kits::MotorbikeCamera>(h, bike->transform(), v, [&](kits::MotorbikeCamera& c) { c.SetTarget(&v.transform()); });
    ++kinds;
  }
  if (auto* animal = v.GetComponent<kits::CharacterController>()) {
    animal->SetPlayerControlled(true);
    Follow<kits::CharacterCamera>(h, animal->transform(), v, [&](kits::CharacterCamera& c) { c.SetTarget(&v.transform()); });
    ++kinds;
  }
  // The aircraft's controller sits on the first child, so the camera follows that child, while the
  // mini-map still gets the parent.
  if (v.transform().childCount() > 0) {
    eng::GameObject& flying = v.transform().GetChild(0)->gameObject();
    if (auto* plane = flying.GetComponent<kits::FlightController>()) {
      plane->SetPlayerControlled(true);
      Follow<kits::FlightCamera>(h, plane->transform(), v, [&](kits::FlightCamera& c) { c.SetTarget(&flying.transform()); });
      ++kinds;
    }
  }
  return kinds;
}

// Covers the car kit alone; the other kinds need ReleaseVehicle.
void ReleaseCurrentCar() {
  if (kits::CarController* car = kits::CarKit::PlayerVehicle()) kits::CarKit::AllowControl(car, false);
}

// Works through the shared DrivableVehicle base, on the object and on its first child, where an
// aircraft has its controller.
void ReleaseVehicle(eng::GameObject* vehicle) {
  if (!vehicle) return;
  auto release = [](eng::GameObject& on) {
    for (kits::DrivableVehicle* d : on.GetComponents<kits::DrivableVehicle>()) d->SetPlayerControlled(false);
  };
  release(*vehicle);
  if (vehicle->transform().childCount() > 0) release(vehicle->transform().GetChild(0)->gameObject());
}

// On false `out` is left unwritten, so callers must test the result first.
bool PlayerVehiclePosition(eng::Vec3& out) {
  LevelManager* lm = LevelManager::instance.Get();
  if (!lm) return false;
  eng::GameObject* v = nullptr;
  const int i = lm->currentActivePlayer;
  // With two spawned vehicles, an index of -1 or 2 is rejected here and the first entry of
  // `players` is used instead.
  if (i >= 0 && i < static_cast<int>(lm->SpawnedPlayers.size())) v = lm->SpawnedPlayers[i].Get();
  if (!v && !lm->players.empty()) v = lm->players[0].playerObject.Get();  // the parking mode places its own
  if (!v) return false;
  // The driven part can be a child that moves away from its parent, so its own transform is
  // preferred to the object's.
  kits::DrivableVehicle* d = kits::DrivableVehicle::On(*v);
  out = d ? d->DriveTransform().position() : v->transform().position();
  return true;
}

}  // namespace game::missions
