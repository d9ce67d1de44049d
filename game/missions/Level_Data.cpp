/*
 * Tells the reflection layer which members of the level records exist and under which names: each
 * Reflect pairs a string with a member pointer. The records nest, with Level_Data holding lists of
 * ItemSpawner, Objectives_Info and Reward_Data, and Reward_Data in turn a list of Reward_Info,
 * while GameOver stands apart. No level logic runs here.
 */
#include "game/missions/Level_Data.h"

#include "engine/core/FieldRange.h"
#include "engine/core/Reflection.h"

namespace game {

void Reward_Info::Reflect(eng::TypeBuilder<Reward_Info>& t) {
  t.Field("RewardType", &Reward_Info::RewardType)
      .Field("RewardAmount", &Reward_Info::RewardAmount);
}

void Reward_Data::Reflect(eng::TypeBuilder<Reward_Data>& t) {
  t.Field("MinTime", &Reward_Data::MinTime)
      .Field("MaxTime", &Reward_Data::MaxTime)
      .Field("RewardInfo", &Reward_Data::RewardInfo);
}

void ItemSpawner::Reflect(eng::TypeBuilder<ItemSpawner>& t) {
  t.Field("Item", &ItemSpawner::Item)
      .Field("SpawnPoint", &ItemSpawner::SpawnPoint);
}

void Objectives_Info::Reflect(eng::TypeBuilder<Objectives_Info>& t) {
  t.Field("FinishPoint", &Objectives_Info::FinishPoint)
      .Field("Instruction", &Objectives_Info::Instruction);
}

void GameOver::Reflect(eng::TypeBuilder<GameOver>& t) {
  t.Field("Icon", &GameOver::Icon).Field("Reason", &GameOver::Reason);
}

// A new member of Level_Data needs its own entry here to be known by name. startFuel is the one
// entry with a range, because it is a share of the gauge and not an amount.
void Level_Data::Reflect(eng::TypeBuilder<Level_Data>& t) {
  t.Field("LevelObject", &Level_Data::LevelObject)
      .Field("playerSpawnPoint", &Level_Data::playerSpawnPoint)
      .Field("Items", &Level_Data::Items)
      .Field("Objectives", &Level_Data::Objectives)
      .Field("isTimeBased", &Level_Data::isTimeBased)
      .Field("Minutes", &Level_Data::Minutes)
      .Field("Seconds", &Level_Data::Seconds)
      .Field("isPetrol", &Level_Data::isPetrol)
      .Field("startFuel", &Level_Data::startFuel, eng::InRange(0.0f, 1.0f))
      .Field("GiveReward", &Level_Data::GiveReward)
      .Field("coinsReward", &Level_Data::coinsReward)
      .Field("coinsBonus", &Level_Data::coinsBonus)
      .Field("RewardLevels", &Level_Data::RewardLevels);
}

}  // namespace game
