// A walking or running pedestrian steering from waypoint to waypoint (tag "Pedestrian").
#pragma once

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Transform;
}

namespace game {

class PedestrianSystemManager;

enum class MovementType { WALK = 0, RUN = 1 };

class Pedestrian : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Pedestrian>& t);
  MovementType movementType = MovementType::WALK;
  eng::Ref<eng::Transform> target;
  float walkSpeed = 0.2f;
  float runSpeed = 0.2f;
  float rotationSpeed = 1;
  bool isDestroyed = false;
  eng::Ref<eng::GameObject> RagDoll;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;

  /// Removes the pedestrian once and lowers that manager's count.
  void DestroyPedestrian(PedestrianSystemManager* pedestrianSystem);
  /// Leaves a copy of RagDoll in its place, once; the manager's count stays.
  void DestroyPedestrianByCar();
};

}  // namespace game
