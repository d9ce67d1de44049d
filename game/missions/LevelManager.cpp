/*
 * Runs a level's vehicles along one of two paths. Outside the parking mode, Awake puts one vehicle
 * per entry into SpawnedPlayers with its input released and its camera and controls hidden, and
 * Start then hands over the one at currentActivePlayer. In the parking mode nothing is copied:
 * Start shows the first entry's camera and controls and moves the placed vehicles to their spawn
 * points. A hand-over releases the old vehicle before the index moves on, and relies on both lists
 * having the same order.
 */
#include "game/missions/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/core/SceneLoader.h"
#include "game/core/GameManager.h"
#include "game/core/Modes.h"
#include "game/core/VehicleCatalogue.h"
#include "kits/vehicles/CarController.h"
#include "game/missions/ChangePlayer.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/MissionSound.h"
#include "game/missions/VehicleControl.h"

namespace game {

using missions::Show;

namespace {
/// The mode played (the first of the table without a record or with a number it lacks).
const ModeInfo& Mode() {
  // The fallback needs at least one entry in the table of modes.
  const ModeInfo* m = CurrentMode();
  return m ? *m : AllModes().front();
}

// May still return null when the scene has no controller; Start checks for that and then keeps its
// own mini-map.
KVR_GameController* FindController() {
  if (KVR_GameController* c = KVR_GameController::instance.Get()) return c;
  return eng::GameObject::FindObjectOfType<KVR_GameController>();
}
}  // namespace

// Spawning happens here so that SpawnedPlayers is filled by the time Start activates an entry.
void LevelManager::Awake() {
  if (!Mode().Parking()) SpawnPlayers();
}

// Looks at the entries' own objects, not the spawned copies, so it can be asked before anything is
// spawned. Entries without an object are skipped.
int LevelManager::PlayerCarEntry() const {
  for (size_t i = 0; i < players.size(); ++i) {
    eng::GameObject* v = players[i].playerObject.Get();
    if (v && v->GetComponent<kits::CarController>()) return static_cast<int>(i);
  }
  return -1;
}

eng::GameObject* LevelManager::PickedCar() const {
  const std::string& picked = GameManager::Instance().SelectedVehicle;
  // Only a mode with a vehicle choice drives the picked car; the army mode drives its
  // levels' own vehicles (a road car picked earlier in the run is no army vehicle).
  if (!Mode().vehicleSelection || _isHierarchyPlayer || picked.empty()) return nullptr;
  VehicleEntry vehicle;
  std::string error;
  if (!VehicleCatalogue::FindRoadVehicle(picked, vehicle, error)) {
    eng::Debug::LogWarning("LevelManager: " + error + ", the level's own car is driven");
    return nullptr;
  }
  if (vehicle.Drivable.empty()) {
    eng::Debug::LogWarning("LevelManager: the road vehicle '" + picked +
                           "' has no drivable car, the level's own car is driven");
    return nullptr;
  }
  eng::GameObject* tmpl = eng::SceneLoader::LoadPrefab(vehicle.Drivable, &error);
  if (!tmpl) {
    eng::Debug::LogError("LevelManager: the car of '" + picked + "' cannot be loaded (" + error +
                         "), the level's own car is driven");
    return nullptr;
  }
  // The entry to be replaced was found by its CarController, so the replacement must have one too.
  if (!tmpl->GetComponent<kits::CarController>()) {
    eng::Debug::LogError("LevelManager: the car of '" + picked + "' (" + vehicle.Drivable +
                         ") has no CarController, the level's own car is driven");
    return nullptr;
  }
  return tmpl;
}

// Appends to SpawnedPlayers without clearing it, so it must run once on an empty list; otherwise
// the indices no longer match those of players.
void LevelManager::SpawnPlayers() {
  // A mode with a vehicle choice (the road levels) gives the player the car picked on the
  // vehicle-selection screen in place of the level's first car.
  const int playerCar = PlayerCarEntry();
  // Asked only when there is a car to replace, which spares other levels the prefab load and its
  // warnings.
  eng::GameObject* picked = playerCar >= 0 ? PickedCar() : nullptr;
  for (size_t i = 0; i < players.size(); ++i) {
    PlayerData& p = players[i];
    eng::GameObject* vehicle = p.playerObject.Get();
    if (picked && static_cast<int>(i) == playerCar) vehicle = picked;
    if (vehicle && !_isHierarchyPlayer) {
      eng::Transform* at = p.spawnPoint.Get();
      // The copies belong to the level: they go with it, and the level's own components
      // (the material swap of the army mode) reach them.
      vehicle = at ? eng::GameObject::Instantiate(vehicle, at->position(), at->rotation(), &transform())
                   : eng::GameObject::Instantiate(vehicle, &transform());
    }
    // An entry without a vehicle still adds an empty reference, which keeps both lists index for
    // index.
    SpawnedPlayers.emplace_back(vehicle);
    // Every vehicle waits for its turn: only the one handed over takes the player's input.
    missions::ReleaseVehicle(vehicle);
    Show(p.playerFollowCamera.Get(), false);
    Show(p.controls.Get(), false);
  }
}

void LevelManager::Start() {
  if (!instance) instance = this;
  if (Mode().Parking()) {
    if (!players.empty()) {
      Show(players[0].playerFollowCamera.Get());
      Show(players[0].controls.Get());
    }
    SetPlayerPos();
  } else {
    kvr = FindController();
    // Must come before the activation below, which passes _MiniMap on. Without a controller or a
    // map of its own, the registered _MiniMap stays in use.
    if (kvr && kvr->MiniMap) _MiniMap = kvr->MiniMap;
    ActivatePlayerAtIndex(currentActivePlayer);
  }
  if (_isAnimalSoundPlay) StartCoroutine(SoundPlay());
}

// Moves the level's own objects rather than copies; an entry lacking its object or its spawn point
// is left where it is.
void LevelManager::SetPlayerPos() {
  for (PlayerData& p : players)
    if (p.playerObject && p.spawnPoint)
      p.playerObject->transform().SetPositionAndRotation(p.spawnPoint->position(), p.spawnPoint->rotation());
}

// Both lists are checked because the index is used on each. ActivateNextPlayer does not check its
// new index, so with two vehicles a hand-over from 1 asks for 2 and ends here with a logged error.
void LevelManager::ActivatePlayerAtIndex(int index) {
  if (index < 0 || index >= static_cast<int>(players.size()) || index >= static_cast<int>(SpawnedPlayers.size())) {
    eng::Debug::LogError("LevelManager: the level has no vehicle " + std::to_string(index) + " (it has " +
                         std::to_string(players.size()) + ")");
    return;
  }
  PlayerData& p = players[index];
  // Shown before the vehicle is checked, so an entry with no vehicle still gets its camera.
  Show(p.playerFollowCamera.Get());
  eng::GameObject* vehicle = SpawnedPlayers[index].Get();
  if (!vehicle) return;
  missions::TakeControl({vehicle, p.playerFollowCamera.Get(), p.controls.Get(), Mode().Parking() ? nullptr : _MiniMap.Get()});
}

// The old entry's controls, camera and vehicle are dealt with while currentActivePlayer still
// names it; raising the index earlier would hide and release the next one instead. Each list has
// its own bounds check, since SpawnedPlayers can be shorter than players.
void LevelManager::ActivateNextPlayer() {
  if (currentActivePlayer >= 0 && currentActivePlayer < static_cast<int>(players.size())) {
    Show(players[currentActivePlayer].controls.Get(), false);
    Show(players[currentActivePlayer].playerFollowCamera.Get(), false);
  }
  missions::ReleaseCurrentCar();
  if (currentActivePlayer >= 0 && currentActivePlayer < static_cast<int>(SpawnedPlayers.size()))
    missions::ReleaseVehicle(SpawnedPlayers[currentActivePlayer].Get());
  currentActivePlayer += 1;
  ActivatePlayerAtIndex(currentActivePlayer);
}

// Plays at once and then every ten real seconds, so the wait does not follow the game's time
// scale. The loop has no end of its own, and the audio source is looked up on each round, so one
// that is missing merely skips that turn.
eng::Coroutine LevelManager::SoundPlay() {
  for (;;) {
    if (auto* a = GetComponent<eng::AudioSource>()) a->Play();
    co_await eng::WaitForSecondsRealtime(10);
  }
}

void PlayerData::Reflect(eng::TypeBuilder<PlayerData>& t) {
  t.Field("playerObject", &PlayerData::playerObject)
      .Field("spawnPoint", &PlayerData::spawnPoint)
      .Field("playerFollowCamera", &PlayerData::playerFollowCamera)
      .Field("controls", &PlayerData::controls);
}

void LevelManager::Reflect(eng::TypeBuilder<LevelManager>& t) {
  t.Field("players", &LevelManager::players)
      .Field("SpawnedPlayers", &LevelManager::SpawnedPlayers)
      .Field("_MiniMap", &LevelManager::_MiniMap)
      .Field("_isHierarchyPlayer", &LevelManager::_isHierarchyPlayer)
      .Field("_isAnimalSoundPlay", &LevelManager::_isAnimalSoundPlay)
      .Field("kvr", &LevelManager::kvr)
      .Field("currentActivePlayer", &LevelManager::currentActivePlayer)
      .Method("ActivateNextPlayer", &LevelManager::ActivateNextPlayer);
}

}  // namespace game
