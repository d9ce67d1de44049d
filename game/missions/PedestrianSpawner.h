// A spawn volume: spawns pedestrians at waypoints entering it, removes pedestrians leaving it
// and spawns a replacement a second later.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class PedestrianSystemManager;
class Waypoint;

class PedestrianSpawner : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PedestrianSpawner>& t);
  bool instantiatePediOnEnter = true;
  bool destroyPediOnExit = true;
  bool afterKillSpawnPedi = true;
  eng::Ref<PedestrianSystemManager> pediSystemManager;
  std::vector<eng::Ref<Waypoint>> inTriggerWaypoints;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  /// One waypoint inside the volume spawns a pedestrian (the last entry is never picked).
  void InstantiatePediOnRandomInTriggerWaypoint();
};

}  // namespace game
