/*
 * Turns a finish, given as its time and hurdle hits, into stars and coins, and registers the level
 * records with their allowed ranges. RewardFor adds up the base reward, the first time band that
 * fits and a bonus that shrinks with hits, while StarsFor judges the same finish by par time alone
 * and then by hits. Neither changes the level's data.
 */
#include "game/missions/Level_Data.h"

#include "engine/core/FieldRange.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

#include "game/core/CappedAdd.h"

namespace game {

// Both ends count, and rounding up closes the gaps between whole-second bands: 10.2 becomes 11, so
// it falls in 11 to 20 and not in 1 to 10.
bool Reward_Data::Holds(float seconds) const {
  const float whole = std::ceil(seconds);
  return whole >= MinTime && whole <= MaxTime;
}

// Rewards of other types add nothing, and a band without rewards gives 0.
int Reward_Data::Coins() const {
  int coins = 0;
  for (const Reward_Info& r : RewardInfo)
    if (r.RewardType == RewardTypes::Coins) coins = AddCapped(coins, r.RewardAmount);
  return coins;
}

int Level_Data::TaskCount() const { return std::max(1, static_cast<int>(Objectives.size())); }

int Level_Data::StarsFor(float seconds, int hurdleHits) const {
  // With a par of 30, a finish in exactly 30 seconds is still within it: three stars without a
  // hit, two with one or more. At 30.1 the hits no longer matter and one star is left.
  if (parTime <= 0 || seconds > parTime) return 1;
  return hurdleHits == 0 ? 3 : 2;
}

int Level_Data::RewardFor(float seconds, int hurdleHits, int panelReward) const {
  if (!GiveReward) return panelReward;
  int coins = std::max(0, coinsReward);
  // Only the first band that holds the time pays, so the order of the list decides when bands
  // overlap. A time outside them all adds nothing.
  for (const Reward_Data& band : RewardLevels)
    if (band.Holds(seconds)) {
      coins = AddCapped(coins, band.Coins());
      break;
    }
  // Counts the halves of the bonus still earned: 2, 1 or 0 for no hit, one hit, or two and more.
  // Multiplying before the integer division keeps the full bonus exact and rounds an odd half
  // down: 25 pays 25, then 12, then 0.
  const int forgiven = std::clamp(2 - hurdleHits, 0, 2);
  return AddCapped(coins, std::max(0, coinsBonus) * forgiven / 2);
}

void Reward_Info::Reflect(eng::TypeBuilder<Reward_Info>& t) {
  t.Field("RewardType", &Reward_Info::RewardType)
      .Field("RewardAmount", &Reward_Info::RewardAmount);
}

void Reward_Data::Reflect(eng::TypeBuilder<Reward_Data>& t) {
  t.Field("MinTime", &Reward_Data::MinTime, eng::InRange(1, 100))
      .Field("MaxTime", &Reward_Data::MaxTime, eng::InRange(1, 100))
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

// The coin amounts are registered without a range; RewardFor counts a negative coinsReward or
// coinsBonus as zero.
void Level_Data::Reflect(eng::TypeBuilder<Level_Data>& t) {
  t.Field("LevelObject", &Level_Data::LevelObject)
      .Field("playerSpawnPoint", &Level_Data::playerSpawnPoint)
      .Field("Items", &Level_Data::Items)
      .Field("Objectives", &Level_Data::Objectives)
      .Field("isTimeBased", &Level_Data::isTimeBased)
      .Field("Minutes", &Level_Data::Minutes, eng::InRange(0, 60))
      .Field("Seconds", &Level_Data::Seconds, eng::InRange(0, 60))
      .Field("isPetrol", &Level_Data::isPetrol)
      .Field("startFuel", &Level_Data::startFuel, eng::InRange(0.0f, 1.0f))
      .Field("GiveReward", &Level_Data::GiveReward)
      .Field("coinsReward", &Level_Data::coinsReward)
      .Field("coinsBonus", &Level_Data::coinsBonus)
      .Field("RewardLevels", &Level_Data::RewardLevels)
      .Field("parTime", &Level_Data::parTime, eng::InRange(0.0f, 3600.0f));
}

}  // namespace game
