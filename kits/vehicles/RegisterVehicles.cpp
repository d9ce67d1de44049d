#include "kits/vehicles/RegisterVehicles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsModule.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/FollowCamera.h"

namespace kits {

void RegisterKitVehiclesTypes() {
  eng::RegisterPhysics();
  eng::RegisterComponent<FollowCamera>("FollowCamera")
      .Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("pivotHeight", &FollowCamera::pivotHeight)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Field("speedDistance", &FollowCamera::speedDistance)
      .Field("turnSharpness", &FollowCamera::turnSharpness)
      .Field("wallPadding", &FollowCamera::wallPadding)
      .Field("minDistance", &FollowCamera::minDistance);
  eng::RegisterComponent<CarCamera>("CarCamera").Base<FollowCamera>().Field("target", &CarCamera::target);

  eng::RegisterEnum<CarPreset>(
      {{"Custom", 0}, {"RoadCar", 1}, {"FormulaCar", 2}, {"ArmyVehicle", 3}, {"ParkingCar", 4}});
  eng::RegisterRecord<ChassisWheelSetup>("ChassisWheelSetup")
      .Field("radius", &ChassisWheelSetup::radius)
      .Field("restLength", &ChassisWheelSetup::restLength)
      .Field("travel", &ChassisWheelSetup::travel)
      .Field("stiffness", &ChassisWheelSetup::stiffness)
      .Field("damping", &ChassisWheelSetup::damping)
      .Field("frictionSlip", &ChassisWheelSetup::frictionSlip)
      .Field("rollInfluence", &ChassisWheelSetup::rollInfluence);
  eng::RegisterRecord<CarTuning>("CarTuning")
      .Field("maxSpeed", &CarTuning::maxSpeed)
      .Field("reverseSpeed", &CarTuning::reverseSpeed)
      .Field("engineForce", &CarTuning::engineForce)
      .Field("brakeForce", &CarTuning::brakeForce)
      .Field("handbrakeForce", &CarTuning::handbrakeForce)
      .Field("steerAngleLow", &CarTuning::steerAngleLow)
      .Field("steerAngleHigh", &CarTuning::steerAngleHigh)
      .Field("steerSpeed", &CarTuning::steerSpeed)
      .Field("downforce", &CarTuning::downforce)
      .Field("airDrag", &CarTuning::airDrag)
      .Field("rollingResistance", &CarTuning::rollingResistance)
      .Field("antiRoll", &CarTuning::antiRoll)
      .Field("frontDrive", &CarTuning::frontDrive)
      .Field("rearDrive", &CarTuning::rearDrive)
      .Field("wheel", &CarTuning::wheel);
  eng::RegisterComponent<CarController>("CarController")
      .Field("preset", &CarController::preset)
      .Field("tuning", &CarController::tuning)
      .Field("wheels", &CarController::wheels)
      .Field("playerOnStart", &CarController::playerOnStart)
      .Method("SetControlAllowed", &CarController::SetControlAllowed);
}

}  // namespace kits
