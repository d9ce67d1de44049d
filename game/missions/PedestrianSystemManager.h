// Owns a chain of pedestrian waypoints and the pedestrian templates, keeps the number of
// live pedestrians under a limit, spawns on a timer in AUTO mode, and edits its chain.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

enum class SpawnType { SPAWNER = 0, AUTO = 1 };

class PedestrianSystemManager : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<PedestrianSystemManager>& t);
  SpawnType spawnType = SpawnType::SPAWNER;
  float timeDelay = 3;
  float time = 0;
  eng::Ref<eng::GameObject> waypoint;  // template for AddWaypoint
  std::vector<eng::Ref<eng::GameObject>> pedestrians;
  int maxSpawnLimit = 3;
  int curPedestiansSpawned = 0;
  std::vector<eng::Ref<eng::GameObject>> waypointObjects;

  void Start() override;
  void Update() override;

  /// One pedestrian template, uniformly from all entries (none when the list is empty).
  eng::GameObject* Get_Pedestrian() const;
  bool CanSpawnPedi() const { return curPedestiansSpawned < maxSpawnLimit; }

  // Authoring of the chain.
  void GetWaypoints();
  void AddWaypoint();
  void RemoveLastWaypoint();

  /// Index for the random spawns: 0 .. count - 2 (0 for one entry), as the spawners pick.
  static int SpawnPick(int count);
};

}  // namespace game
