#include "game/missions/Level_Data.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterLevelDataTypes() {
  eng::RegisterEnum<RewardTypes>({{"Coins", 0}, {"Other", 1}});
  eng::RegisterRecord<Reward_Info>("Reward_Info")
      .Field("RewardType", &Reward_Info::RewardType)
      .Field("RewardAmount", &Reward_Info::RewardAmount);
  eng::RegisterRecord<Reward_Data>("Reward_Data")
      .Field("MinTime", &Reward_Data::MinTime)
      .Field("MaxTime", &Reward_Data::MaxTime)
      .Field("RewardInfo", &Reward_Data::RewardInfo);
  eng::RegisterRecord<ItemSpawner>("ItemSpawner")
      .Field("Item", &ItemSpawner::Item)
      .Field("SpawnPoint", &ItemSpawner::SpawnPoint);
  eng::RegisterRecord<Objectives_Info>("Objectives_Info")
      .Field("FinishPoint", &Objectives_Info::FinishPoint)
      .Field("Instruction", &Objectives_Info::Instruction);
  eng::RegisterRecord<GameOver>("GameOver").Field("Icon", &GameOver::Icon).Field("Reason", &GameOver::Reason);
  eng::RegisterRecord<Level_Data>("Level_Data")
      .Field("LevelObject", &Level_Data::LevelObject)
      .Field("playerSpawnPoint", &Level_Data::playerSpawnPoint)
      .Field("Items", &Level_Data::Items)
      .Field("Objectives", &Level_Data::Objectives)
      .Field("isTimeBased", &Level_Data::isTimeBased)
      .Field("Minutes", &Level_Data::Minutes)
      .Field("Seconds", &Level_Data::Seconds)
      .Field("isPetrol", &Level_Data::isPetrol)
      .Field("GiveReward", &Level_Data::GiveReward)
      .Field("coinsReward", &Level_Data::coinsReward)
      .Field("coinsBonus", &Level_Data::coinsBonus)
      .Field("RewardLevels", &Level_Data::RewardLevels);
}

}  // namespace game
