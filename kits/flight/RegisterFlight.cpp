/*
 * Binds five flight component types, the horizon among them, to the names they are looked up by,
 * in one function that keeps no state of its own.
 */
#include "kits/flight/RegisterFlight.h"

#include "engine/core/GameObject.h"
#include "kits/flight/FlightCamera.h"
#include "kits/flight/FlightController.h"
#include "kits/flight/FlightHud.h"
#include "kits/flight/Propeller.h"

namespace kits {

void RegisterFlightTypes() {
  eng::RegisterComponent<FlightController>("FlightController");
  eng::RegisterComponent<Propeller>("Propeller");
  eng::RegisterComponent<FlightCamera>("FlightCamera");
  eng::RegisterComponent<Horizon>("Horizon");
  eng::RegisterComponent<FlightHud>("FlightHud");
}

}  // namespace kits
