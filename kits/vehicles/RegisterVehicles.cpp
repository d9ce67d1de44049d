/*
 * Enters the vehicle kit's components, records and one enum into the engine's type registry under
 * the names scene files use. A single function does it in one straight pass and keeps no state of
 * its own; which fields each type offers is left to that type's own Reflect.
 */
#include "kits/vehicles/RegisterVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/EngineSound.h"
#include "kits/vehicles/FollowCamera.h"
#include "kits/vehicles/MotorbikeCamera.h"
#include "kits/vehicles/MotorbikeController.h"
#include "kits/vehicles/SkidEffects.h"
#include "kits/vehicles/TouchControl.h"
#include "kits/vehicles/TouchStick.h"
#include "kits/vehicles/VehicleSwitcher.h"

namespace kits {

void RegisterKitVehiclesTypes() {
  eng::RegisterComponent<FollowCamera>("FollowCamera");
  eng::RegisterComponent<CarCamera>("CarCamera");

  // The numbers are written by hand beside the names, so a changed or added CarPreset value has to
  // be entered here too.
  eng::RegisterEnum<CarPreset>(
      {{"Custom", 0}, {"RoadCar", 1}, {"FormulaCar", 2}, {"ArmyVehicle", 3}, {"ParkingCar", 4}});
  // A record rather than a component: it carries kIsRecord and has no object of its own to sit on.
  eng::RegisterRecord<ChassisWheelSetup>("ChassisWheelSetup");
  eng::RegisterRecord<CarTuning>("CarTuning");
  eng::RegisterComponent<CarController>("CarController");

  eng::RegisterComponent<Autopilot>("Autopilot");
  RegisterAutopilotStep();

  eng::RegisterComponent<MotorbikeController>("MotorbikeController");
  eng::RegisterComponent<MotorbikeCamera>("MotorbikeCamera");

  eng::RegisterComponent<EngineSound>("EngineSound");
  EngineSound::AddClip();
  eng::RegisterComponent<SkidEffects>("SkidEffects");

  eng::RegisterComponent<TouchControl>("TouchControl");
  eng::RegisterComponent<TouchControlsGroup>("TouchControlsGroup");
  eng::RegisterComponent<TouchStick>("TouchStick");
  eng::RegisterRecord<SwitchEntry>("SwitchEntry");
  eng::RegisterComponent<VehicleSwitcher>("VehicleSwitcher");
}

}  // namespace kits
