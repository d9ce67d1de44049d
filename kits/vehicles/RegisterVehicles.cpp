#include "kits/vehicles/RegisterVehicles.h"

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/CarCamera.h"
#include "kits/vehicles/CarController.h"
#include "kits/vehicles/EngineSound.h"
#include "kits/vehicles/FollowCamera.h"
#include "kits/vehicles/MotorbikeCamera.h"
#include "kits/vehicles/MotorbikeController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/vehicles/TouchControl.h"
#include "kits/vehicles/TouchStick.h"
#include "kits/vehicles/VehicleSwitcher.h"

namespace kits {
namespace {

/// Refuses an empty list for field `name` (a car without wheels), so the loader names the
/// file, the object and the field.
template <typename T>
void RequireEntries(eng::TypeBuilder<T>& builder, const std::string& name) {
  for (eng::FieldInfo& f : builder.Info().fields) {
    if (f.name != name) continue;
    auto inner = f.read;
    f.read = [inner](eng::Instance obj, const eng::Json& in, eng::ReadContext& ctx) {
      if (in.is_array() && in.empty()) {
        ctx.error = "[] is out of range: must list at least one";
        return false;
      }
      return inner(obj, in, ctx);
    };
  }
}

}  // namespace

void RegisterKitVehiclesTypes() {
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
  auto wheel = eng::RegisterRecord<ChassisWheelSetup>("ChassisWheelSetup")
      .Field("radius", &ChassisWheelSetup::radius)
      .Field("restLength", &ChassisWheelSetup::restLength)
      .Field("travel", &ChassisWheelSetup::travel)
      .Field("stiffness", &ChassisWheelSetup::stiffness)
      .Field("damping", &ChassisWheelSetup::damping)
      .Field("frictionSlip", &ChassisWheelSetup::frictionSlip)
      .Field("rollInfluence", &ChassisWheelSetup::rollInfluence);
  eng::LimitField(wheel, "radius", &ChassisWheelSetup::radius, 0.05f, 3.0f);
  eng::LimitField(wheel, "restLength", &ChassisWheelSetup::restLength, 0.02f, 3.0f);
  eng::LimitField(wheel, "travel", &ChassisWheelSetup::travel, 0.0f, 2.0f);
  eng::LimitField(wheel, "stiffness", &ChassisWheelSetup::stiffness, 0.0f, 500.0f, true);
  eng::LimitField(wheel, "damping", &ChassisWheelSetup::damping, 0.0f, 5.0f);
  eng::LimitField(wheel, "frictionSlip", &ChassisWheelSetup::frictionSlip, 0.0f, 20.0f);
  eng::LimitField(wheel, "rollInfluence", &ChassisWheelSetup::rollInfluence, 0.0f, 1.0f);
  auto tuning = eng::RegisterRecord<CarTuning>("CarTuning")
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
  constexpr float kBig = 1e6f;
  eng::LimitField(tuning, "maxSpeed", &CarTuning::maxSpeed, 0.0f, 200.0f, true);
  eng::LimitField(tuning, "reverseSpeed", &CarTuning::reverseSpeed, 0.0f, 100.0f, true);
  eng::LimitField(tuning, "engineForce", &CarTuning::engineForce, 0.0f, kBig);
  eng::LimitField(tuning, "brakeForce", &CarTuning::brakeForce, 0.0f, kBig);
  eng::LimitField(tuning, "handbrakeForce", &CarTuning::handbrakeForce, 0.0f, kBig);
  eng::LimitField(tuning, "steerAngleLow", &CarTuning::steerAngleLow, 0.0f, 80.0f);
  eng::LimitField(tuning, "steerAngleHigh", &CarTuning::steerAngleHigh, 0.0f, 80.0f);
  eng::LimitField(tuning, "steerSpeed", &CarTuning::steerSpeed, 0.0f, 100.0f, true);
  eng::LimitField(tuning, "downforce", &CarTuning::downforce, 0.0f, kBig);
  eng::LimitField(tuning, "airDrag", &CarTuning::airDrag, 0.0f, kBig);
  eng::LimitField(tuning, "rollingResistance", &CarTuning::rollingResistance, 0.0f, kBig);
  eng::LimitField(tuning, "antiRoll", &CarTuning::antiRoll, 0.0f, 5.0f);
  auto car = eng::RegisterComponent<CarController>("CarController")
      .Field("preset", &CarController::preset)
      .Field("tuning", &CarController::tuning)
      .Field("wheels", &CarController::wheels)
      .Field("playerOnStart", &CarController::playerOnStart)
      .Method("SetControlAllowed", &CarController::SetControlAllowed);
  RequireEntries(car, "wheels");

  auto autopilot = eng::RegisterComponent<Autopilot>("Autopilot")
                       .Field("path", &Autopilot::path)
                       .Field("speed", &Autopilot::speed)
                       .Field("minCornerSpeed", &Autopilot::minCornerSpeed)
                       .Field("reachRadius", &Autopilot::reachRadius)
                       .Field("loop", &Autopilot::loop)
                       .Field("waypoint", &Autopilot::waypoint)
                       .Field("laps", &Autopilot::laps)
                       .Field("finished", &Autopilot::finished)
                       .Method("Stop", &Autopilot::Stop);
  eng::LimitField(autopilot, "speed", &Autopilot::speed, 0.0f, 200.0f, true);
  eng::LimitField(autopilot, "minCornerSpeed", &Autopilot::minCornerSpeed, 0.0f, 200.0f, true);
  eng::LimitField(autopilot, "reachRadius", &Autopilot::reachRadius, 0.0f, 100.0f, true);
  RegisterAutopilotStep();

  auto bike = eng::RegisterComponent<MotorbikeController>("MotorbikeController")
                  .Field("activeControl", &MotorbikeController::activeControl)
                  .Field("wheels", &MotorbikeController::wheels)
                  .Field("leanModel", &MotorbikeController::leanModel)
                  .Field("maxSpeed", &MotorbikeController::maxSpeed)
                  .Field("reverseSpeed", &MotorbikeController::reverseSpeed)
                  .Field("engineForce", &MotorbikeController::engineForce)
                  .Field("brakeForce", &MotorbikeController::brakeForce)
                  .Field("steerAngleLow", &MotorbikeController::steerAngleLow)
                  .Field("steerAngleHigh", &MotorbikeController::steerAngleHigh)
                  .Field("steerSpeed", &MotorbikeController::steerSpeed)
                  .Field("maxLean", &MotorbikeController::maxLean)
                  .Field("airDrag", &MotorbikeController::airDrag)
                  .Field("wheel", &MotorbikeController::wheel);
  RequireEntries(bike, "wheels");
  eng::LimitField(bike, "maxSpeed", &MotorbikeController::maxSpeed, 0.0f, 200.0f, true);
  eng::LimitField(bike, "reverseSpeed", &MotorbikeController::reverseSpeed, 0.0f, 100.0f, true);
  eng::LimitField(bike, "engineForce", &MotorbikeController::engineForce, 0.0f, 1e6f);
  eng::LimitField(bike, "brakeForce", &MotorbikeController::brakeForce, 0.0f, 1e6f);
  eng::LimitField(bike, "steerSpeed", &MotorbikeController::steerSpeed, 0.0f, 100.0f, true);
  eng::LimitField(bike, "maxLean", &MotorbikeController::maxLean, 0.0f, 70.0f);
  eng::RegisterComponent<MotorbikeCamera>("MotorbikeCamera")
      .Base<FollowCamera>()
      .Field("target", &MotorbikeCamera::target);

  eng::RegisterComponent<EngineSound>("EngineSound")
      .Field("idlePitch", &EngineSound::idlePitch)
      .Field("topPitch", &EngineSound::topPitch)
      .Field("idleVolume", &EngineSound::idleVolume)
      .Field("topVolume", &EngineSound::topVolume);
  EngineSound::AddClip();

  eng::RegisterComponent<TouchControl>("TouchControl")
      .Field("action", &TouchControl::action)
      .Field("value", &TouchControl::value)
      .Field("pressedScale", &TouchControl::pressedScale);
  eng::RegisterComponent<TouchStick>("TouchStick")
      .Field("xAction", &TouchStick::xAction)
      .Field("yAction", &TouchStick::yAction)
      .Field("yScale", &TouchStick::yScale)
      .Field("knob", &TouchStick::knob);
  eng::RegisterRecord<SwitchEntry>("SwitchEntry")
      .Field("vehicle", &SwitchEntry::vehicle)
      .Field("camera", &SwitchEntry::camera)
      .Field("controls", &SwitchEntry::controls)
      .Field("label", &SwitchEntry::label);
  eng::RegisterComponent<VehicleSwitcher>("VehicleSwitcher")
      .Field("vehicles", &VehicleSwitcher::vehicles)
      .Field("switchKey", &VehicleSwitcher::switchKey)
      .Field("readout", &VehicleSwitcher::readout)
      .Field("current", &VehicleSwitcher::current)
      .Method("Next", &VehicleSwitcher::Next);
}

}  // namespace kits
