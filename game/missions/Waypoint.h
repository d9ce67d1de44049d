// One node of a pedestrian waypoint chain (tag "Waypoint"); spawns pedestrians for its manager.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Transform;
}

namespace game {

class PedestrianSystemManager;

class Waypoint : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<Waypoint>& t);
  eng::Ref<PedestrianSystemManager> manager;
  eng::Ref<Waypoint> nextWaypoint;

  /// The next node's transform, or none at the end of an open chain.
  eng::Transform* GetNextWaypoint() const;
  /// Spawns one pedestrian here, walking to the next node, unless the manager is full.
  void Instatiate_Pedestrian();
};

}  // namespace game
