#include "kits/vehicles/CarKit.h"

#include "engine/core/Object.h"
#include "kits/vehicles/CarController.h"

namespace kits {
namespace {
// A handle: a car destroyed (or left behind with its scene) tests false.
eng::Ref<CarController>& Player() {
  static eng::Ref<CarController> player;
  return player;
}
}  // namespace

void CarKit::RegisterPlayerVehicle(CarController* car) { Player() = car; }
CarController* CarKit::PlayerVehicle() { return Player().Get(); }
void CarKit::AllowControl(CarController* car, bool allowed) {
  if (car) car->SetControlAllowed(allowed);
}

}  // namespace kits
