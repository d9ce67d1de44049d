// The side-view car: its body carries the two wheel joints; the throttle drives both wheel
// motors forward, the brake holds the wheels still, neither lets the car roll freely. Entering
// a trigger tagged "Finish" stops the motors for good (the trigger's Car2dFinish shows the
// completion panel).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class WheelJoint2D;
}

namespace game {

class Car2dController : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Car2dController>& t);
  /// Wheel speed under full throttle, degrees per second (positive rolls towards +X).
  float motorSpeed = 900;
  /// Torque the motors may use to reach it, newton metres.
  float driveTorque = 60;
  /// Torque holding the wheels still under the brake (and after the finish).
  float brakeTorque = 400;
  /// Set once the car entered the finish: the pedals do nothing any more.
  bool finished = false;

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  /// Stops the motors and holds the wheels (the finish calls it).
  void Stop();
  /// Body speed along X, metres per second.
  float speed() const;

 private:
  void SetMotors(bool use, float speed, float torque);
};

}  // namespace game
