// A 3D rigid body: moves its object (and the colliders on it and its children) under forces,
// gravity and contacts, or follows its transform while kinematic.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

namespace detail {
class World3D;
struct BodyRecord;
}  // namespace detail

class Rigidbody : public Component {
 public:
  static void Reflect(TypeBuilder<Rigidbody>& t);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  /// Values <= 0 are refused with a logged error (false).
  bool SetMass(float mass);
  /// Linear drag per second (0 = none).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  /// A kinematic body follows its transform (scripts, tweens) and pushes dynamic bodies;
  /// forces and contacts do not move it. Switching on stops the body at once where it is;
  /// switching off wakes it with zero velocity.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);

  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  /// Linear velocity in world units per second (components along frozen axes are dropped).
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  /// Angular velocity in radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

  /// World pose of the body (the transform's, between steps).
  Vec3 position() const;
  Quat rotation() const;
  /// Moves the body at the next step: a kinematic body sweeps there (pushing what is in the
  /// way), a dynamic one is placed there.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::World3D;
  void Changed();  // mass, drag or constraint settings changed

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  // Motion asked for before the world has built the body.
  Vec3 pendingVelocity_{};
  Vec3 pendingAngularVelocity_{};
  Vec3 pendingForce_{};
  Vec3 pendingTorque_{};
  bool sleepRequested_ = false;
  detail::BodyRecord* record_ = nullptr;
};

}  // namespace eng
