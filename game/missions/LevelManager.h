// The vehicles of one driving level: places them, gives the player one at a time (its
// controls, follow camera and the mini-map), and hands over to the next at a park point.
// In the road modes (1, and 6 which repaints them) the player's car is the first entry whose
// vehicle is a car of the car kit: it is replaced by the drivable car of the vehicle picked
// on the selection screen (the catalogue's `Drivable` prefab), at that entry's spawn point
// and with that entry's camera and controls.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class KVR_GameController;

/// One vehicle of a level.
struct PlayerData {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<PlayerData>& t);
  /// A template to copy, or the vehicle already placed in the level (_isHierarchyPlayer).
  eng::Ref<eng::GameObject> playerObject;
  eng::Ref<eng::Transform> spawnPoint;
  eng::Ref<eng::GameObject> playerFollowCamera;
  /// On-screen controls of this vehicle.
  eng::Ref<eng::GameObject> controls;
};

class LevelManager : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<LevelManager>& t);
  /// The first live manager; taken at scene start when empty or its holder is gone.
  static inline eng::Ref<LevelManager> instance;

  /// In driving order.
  std::vector<PlayerData> players;
  /// The vehicles in use, index for index with `players`.
  std::vector<eng::Ref<eng::GameObject>> SpawnedPlayers;
  eng::Ref<eng::GameObject> _MiniMap;
  bool _isHierarchyPlayer = false;
  bool _isAnimalSoundPlay = false;
  eng::Ref<KVR_GameController> kvr;
  int currentActivePlayer = 0;

  void Awake() override;
  void Start() override;

  /// Takes control from the current vehicle and gives it to the next (park points call it).
  void ActivateNextPlayer();
  void SpawnPlayers();
  /// Mode 4: every vehicle to its spawn point.
  void SetPlayerPos();
  void ActivatePlayerAtIndex(int index);
  /// The entry the picked road vehicle replaces: the first whose vehicle is a car of the car
  /// kit; -1 when the level has none.
  int PlayerCarEntry() const;

 private:
  /// The template of the car picked on the vehicle-selection screen
  /// (`GameManager.SelectedVehicle`), in modes 1 and 6 for spawned vehicles; null when
  /// nothing was picked or the pick cannot be driven (logged, one line).
  eng::GameObject* PickedCar() const;
  eng::Coroutine SoundPlay();
};

}  // namespace game
