// One level of a driving mode as the mission scene sets it up, with the small records it
// holds, and how a finish is rewarded.
//
// How a level plays from its entry:
// - Tasks: each entry of `Objectives` is one completion report the level waits for (a level
//   without entries waits for one). Only the current task's FinishPoint object is shown; a
//   report hides it and shows the next one, and the last report ends the level.
// - Time: an `isTimeBased` level counts Minutes:Seconds down in game time (the pause stops it)
//   and is lost when it reaches 00:00 with a task still open.
// - Reward: with `GiveReward` the complete panel pays coinsReward, plus the coins of the first
//   `RewardLevels` band whose time range (whole seconds) holds the finishing time, plus
//   coinsBonus in full with no hurdle hit (half after one, none after two).
// - Stars: one for finishing, two within `parTime`, three within `parTime` without a hurdle hit.
// `playerSpawnPoint` and `Items` are kept for the level designers; nothing places items.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

enum class RewardTypes { Coins = 0, Other = 1 };

struct Reward_Info {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Reward_Info>& t);
  RewardTypes RewardType = RewardTypes::Coins;
  int RewardAmount = 0;
};

/// A reward band by finishing time (header "Time Range", 1 to 100).
struct Reward_Data {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Reward_Data>& t);
  int MinTime = 1;
  int MaxTime = 1;
  /// The band holds a finish of `seconds` (rounded up to whole seconds).
  bool Holds(float seconds) const;
  /// The coins among the band's rewards.
  int Coins() const;
  std::vector<Reward_Info> RewardInfo;
};

struct ItemSpawner {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<ItemSpawner>& t);
  eng::Ref<eng::GameObject> Item;
  eng::Ref<eng::Transform> SpawnPoint;
};

struct Objectives_Info {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Objectives_Info>& t);
  eng::Ref<eng::GameObject> FinishPoint;
  std::string Instruction;
};

/// A failure reason: icon picture and text.
struct GameOver {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<GameOver>& t);
  std::string Icon;
  std::string Reason;
};

struct Level_Data {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Level_Data>& t);
  /// Root of the level's content; hidden in the scene until the level is chosen.
  eng::Ref<eng::GameObject> LevelObject;
  eng::Ref<eng::Transform> playerSpawnPoint;
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;
  /// The level has a time limit of Minutes:Seconds (each 0 to 60).
  bool isTimeBased = false;
  int Minutes = 0;
  int Seconds = 0;
  /// The level uses fuel: the gauge drains and the scene's fuel cans are shown.
  bool isPetrol = false;
  /// How full the gauge is when a fuel level starts (0 empty to 1 full): a level that hands
  /// out less fuel than its route needs makes the player go for its cans.
  float startFuel = 1.0f;
  bool GiveReward = false;
  int coinsReward = 0;
  int coinsBonus = 0;
  std::vector<Reward_Data> RewardLevels;
  /// Seconds a good run finishes in (0: no par, a finish earns one star).
  float parTime = 0;

  /// Completion reports the level waits for (at least one).
  int TaskCount() const;
  /// Stars for a finish in `seconds` with `hurdleHits` hurdle hits taken: 1 to 3.
  int StarsFor(float seconds, int hurdleHits) const;
  /// Coins the complete panel pays for such a finish; `panelReward` when the level gives no
  /// reward of its own.
  int RewardFor(float seconds, int hurdleHits, int panelReward) const;
};

}  // namespace game
