#include "kits/flight/FlightCamera.h"

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "kits/flight/FlightController.h"
#include "kits/flight/Propeller.h"

namespace kits {

void FlightCamera::SetTarget(eng::Transform* t) {
  target = t;
  if (t) SnapToTarget();
}

void RegisterFlight() {
  using FC = FlightController;
  auto b = eng::RegisterComponent<FC>("FlightController")
               .Field("takeOffSpeed", &FC::takeOffSpeed)
               .Field("stallSpeed", &FC::stallSpeed)
               .Field("stallAngle", &FC::stallAngle)
               .Field("maxSpeed", &FC::maxSpeed)
               .Field("thrustAcceleration", &FC::thrustAcceleration)
               .Field("spoolRate", &FC::spoolRate)
               .Field("startPower", &FC::startPower)
               .Field("pitchRate", &FC::pitchRate)
               .Field("rollRate", &FC::rollRate)
               .Field("yawRate", &FC::yawRate)
               .Field("groundSteerRate", &FC::groundSteerRate)
               .Field("autoLevel", &FC::autoLevel)
               .Field("brakeDeceleration", &FC::brakeDeceleration)
               .Field("gearLength", &FC::gearLength)
               .Field("gearPoints", &FC::gearPoints)
               .Field("playerControlled", &FC::playerControlled);
  eng::LimitField(b, "takeOffSpeed", &FC::takeOffSpeed, 0.0f, 500.0f, true);
  eng::LimitField(b, "stallSpeed", &FC::stallSpeed, 0.0f, 500.0f);
  eng::LimitField(b, "stallAngle", &FC::stallAngle, 1.0f, 60.0f);
  eng::LimitField(b, "maxSpeed", &FC::maxSpeed, 0.0f, 1000.0f, true);
  eng::LimitField(b, "thrustAcceleration", &FC::thrustAcceleration, 0.0f, 200.0f);
  eng::LimitField(b, "spoolRate", &FC::spoolRate, 0.0f, 100.0f);
  eng::LimitField(b, "startPower", &FC::startPower, 0.0f, 1.0f);
  eng::LimitField(b, "pitchRate", &FC::pitchRate, 0.0f, 720.0f);
  eng::LimitField(b, "rollRate", &FC::rollRate, 0.0f, 720.0f);
  eng::LimitField(b, "yawRate", &FC::yawRate, 0.0f, 720.0f);
  eng::LimitField(b, "groundSteerRate", &FC::groundSteerRate, 0.0f, 720.0f);
  eng::LimitField(b, "autoLevel", &FC::autoLevel, 0.0f, 20.0f);
  eng::LimitField(b, "brakeDeceleration", &FC::brakeDeceleration, 0.0f, 100.0f);
  eng::LimitField(b, "gearLength", &FC::gearLength, 0.0f, 20.0f, true);
  eng::RegisterComponent<Propeller>("Propeller")
      .Field("idleTurns", &Propeller::idleTurns)
      .Field("fullTurns", &Propeller::fullTurns);
  eng::RegisterComponent<FlightCamera>("FlightCamera")
      .Base<FollowCamera>()
      .Field("target", &FlightCamera::target)
      .Method("SetTarget", &FlightCamera::SetTarget);
}

}  // namespace kits
