// A 2D rigid body in the XY plane: dynamic (forces, gravity, contacts), kinematic (follows
// its transform) or static.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace eng {

namespace detail {
class World2D;
struct Body2DRecord;
}  // namespace detail

class Rigidbody2D : public Component {
 public:
  static void Reflect(TypeBuilder<Rigidbody2D>& t);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  float mass() const { return mass_; }
  /// Values <= 0 are refused with a logged error (false).
  bool SetMass(float mass);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D c);

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  Vec2 position() const;
  /// Degrees, counter-clockwise.
  float rotation() const;
  /// Places the body at the next step.
  void MovePosition(Vec2 position);
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::World2D;
  void Changed();
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  Vec2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0;
  detail::Body2DRecord* record_ = nullptr;
};

}  // namespace eng
