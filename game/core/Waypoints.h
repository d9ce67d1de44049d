// Path walker: moves its object at a constant speed towards a waypoint chosen at random,
// picks a new one on arrival or when its probe meets an obstacle, and can be frozen.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Transform;
}

namespace game {

class Waypoints : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Waypoints>& t);
  std::vector<eng::Ref<eng::GameObject>> waypoints;
  eng::Ref<eng::GameObject> player;  // not consulted
  int current = 0;
  float speed = 0;
  float WPradius = 0.25f;
  eng::Ref<eng::Transform> fwdRayPoint;
  float rayDistance = 0.25f;
  /// Set from outside to freeze the walker where it is (probing and picking go on).
  bool stopMove = false;

  void Update() override;

 private:
  void PickWaypoint();
};

}  // namespace game
