/*
 * Builds, compares and describes the progress record and the small records inside it. The Reflect
 * functions pair each key with a member, and SameValues compares two whole records, following the
 * daily-reward pointer to its contents. A new progress field therefore has to be entered in
 * several places by hand: SaveData's Reflect, SameValues and, if the copy should carry it, the
 * long constructor.
 */
#include "game/core/SaveData.h"


#include "game/core/LocalDateTime.h"

namespace game {

// Starting from the smallest date puts the last claim far more than 24 hours back, so the daily
// rewards offer the first day at once.
KVR_DailyRewardsSaveableData::KVR_DailyRewardsSaveableData()
    : lastRewardClaimTime(LocalDateTime::MinValue().ToText()) {}

// Nine int parameters stand side by side, so two swapped arguments still compile; their order has
// to be checked against the initialiser list. Moving dailyRewards moves only the pointer, and the
// object behind it stays common to every holder.
SaveData::SaveData(bool ads, int vehilceslevels, int animallevels, int planelevels, int parkinglevels,
                   int formulalevels, int armylevels, int parkingjamlevel, int modenbr, int coins,
                   std::shared_ptr<KVR_DailyRewardsSaveableData> dailyRewards,
                   std::vector<PlayerSaveableAttributes> playerList)
    : RemoveAds(ads),
      VehicleLevel(vehilceslevels),
      AnimalLevel(animallevels),
      PlaneLevel(planelevels),
      ParkingLevel(parkinglevels),
      FormulaLevel(formulalevels),
      ArmyLevel(armylevels),
      ParkingJamLevels(parkingjamlevel),
      ModesNum(modenbr),
      Coins(coins),
      dailyRewardsData(std::move(dailyRewards)),
      players(std::move(playerList)) {}

// The hash counts as a value too: two records with equal progress but different hashOfSaveData are
// not the same.
bool SaveData::SameValues(const SaveData& o) const {
  // Comparing the shared pointers themselves would only compare addresses. Two missing parts are
  // equal, one missing part is a difference, and the contents are read only when both exist.
  bool rewardsSame = (!dailyRewardsData && !o.dailyRewardsData) ||
                     (dailyRewardsData && o.dailyRewardsData && *dailyRewardsData == *o.dailyRewardsData);
  return RemoveAds == o.RemoveAds && VehicleLevel == o.VehicleLevel && AnimalLevel == o.AnimalLevel &&
         PlaneLevel == o.PlaneLevel && ParkingLevel == o.ParkingLevel && FormulaLevel == o.FormulaLevel &&
         ArmyLevel == o.ArmyLevel && ParkingJamLevels == o.ParkingJamLevels && ModesNum == o.ModesNum &&
         Mode2 == o.Mode2 && Mode3 == o.Mode3 && Mode4 == o.Mode4 && Mode5 == o.Mode5 && Mode6 == o.Mode6 &&
         Mode7 == o.Mode7 && ParkingJamFirstTrial == o.ParkingJamFirstTrial && Coins == o.Coins &&
         rewardsSame && players == o.players && hashOfSaveData == o.hashOfSaveData;
}

void PlayerSaveableAttributes::Reflect(eng::TypeBuilder<PlayerSaveableAttributes>& t) {
  t.Field("Name", &PlayerSaveableAttributes::Name).Field("Locked", &PlayerSaveableAttributes::Locked);
}

void KVR_DailyRewardSaveableAttributes::Reflect(eng::TypeBuilder<KVR_DailyRewardSaveableAttributes>& t) {
  t.Field("name", &KVR_DailyRewardSaveableAttributes::name)
      .Field("isClaimed", &KVR_DailyRewardSaveableAttributes::isClaimed);
}

void KVR_DailyRewardsSaveableData::Reflect(eng::TypeBuilder<KVR_DailyRewardsSaveableData>& t) {
  // The registry gets these strings, not the member names, so renaming a member leaves its key as
  // it was.
  t.Field("rewards", &KVR_DailyRewardsSaveableData::rewards)
      .Field("lastRewardClaimTime", &KVR_DailyRewardsSaveableData::lastRewardClaimTime);
}

// The order of these fields is the order of the keys in the save file.
void SaveData::Reflect(eng::TypeBuilder<SaveData>& t) {
  t.Field("RemoveAds", &SaveData::RemoveAds)
      .Field("VehicleLevel", &SaveData::VehicleLevel)
      .Field("AnimalLevel", &SaveData::AnimalLevel)
      .Field("PlaneLevel", &SaveData::PlaneLevel)
      .Field("ParkingLevel", &SaveData::ParkingLevel)
      .Field("FormulaLevel", &SaveData::FormulaLevel)
      .Field("ArmyLevel", &SaveData::ArmyLevel)
      .Field("ParkingJamLevels", &SaveData::ParkingJamLevels)
      .Field("ModesNum", &SaveData::ModesNum)
      .Field("Mode2", &SaveData::Mode2)
      .Field("Mode3", &SaveData::Mode3)
      .Field("Mode4", &SaveData::Mode4)
      .Field("Mode5", &SaveData::Mode5)
      .Field("Mode6", &SaveData::Mode6)
      .Field("Mode7", &SaveData::Mode7)
      .Field("ParkingJamFirstTrial", &SaveData::ParkingJamFirstTrial)
      .Field("Coins", &SaveData::Coins)
      .Field("dailyRewardsData", &SaveData::dailyRewardsData)
      .Field("players", &SaveData::players)
      .Field("hashOfSaveData", &SaveData::hashOfSaveData);
}

}  // namespace game
