// A wheel on a 2D body: the connected body (the wheel) turns freely about the anchor and
// rides on a spring along the suspension axis; a motor can drive it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace eng {

namespace detail {
class World2D;
struct Joint2DRecord;
}  // namespace detail

/// Motor of a joint. Positive speeds turn the wheel clockwise as seen on screen (X right,
/// Y up), which rolls a car towards +X.
struct JointMotor2D {
  static constexpr bool kIsRecord = true;
  float motorSpeed = 0;           // degrees per second
  float maxMotorTorque = 10000;  // newton metres
  static void Reflect(TypeBuilder<JointMotor2D>& t);
};

struct JointSuspension2D {
  static constexpr bool kIsRecord = true;
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // hertz; 0 makes the suspension rigid
  float angle = 90.0f;     // axis in the body's frame, degrees from +X
  static void Reflect(TypeBuilder<JointSuspension2D>& t);
};

class Rigidbody2D;

/// Sits on the car body (which needs a Rigidbody2D); `connectedBody` is the wheel.
class WheelJoint2D : public Component {
 public:
  static void Reflect(TypeBuilder<WheelJoint2D>& t);
  ~WheelJoint2D() override;

  Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
  /// Another object's body; this object's own is refused with a logged error (false).
  bool SetConnectedBody(Rigidbody2D* body);
  /// Where the wheel is held, in this object's local XY.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 a);
  /// The matching point on the wheel, in its local XY (used unless auto-configured).
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool a);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  /// A finite speed and a torque of 0 or more; else refused with a logged error (false).
  bool SetMotor(JointMotor2D m);
  JointSuspension2D suspension() const { return suspension_; }
  /// A finite angle, a frequency and damping ratio of 0 or more; else refused (false).
  bool SetSuspension(JointSuspension2D s);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool e);

  /// Current turning speed of the wheel relative to the body, in the motor's convention.
  float jointSpeed() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::World2D;
  void Changed(bool rebuild);
  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConfigureConnectedAnchor_ = true;
  bool useMotor_ = false;
  JointMotor2D motor_;
  JointSuspension2D suspension_;
  bool enableCollision_ = false;
  detail::Joint2DRecord* record_ = nullptr;
};

}  // namespace eng
