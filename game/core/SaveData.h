// The progress record (unlocked levels and modes, coins, vehicle locks, daily-reward
// progress, ads removed) and the small records it holds. KVR_SaveLoad keeps it on disk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ReflectFwd.h"
#include "game/core/NullableRecord.h"

namespace game {

/// Lock state of one vehicle of the vehicle-selection screen.
struct PlayerSaveableAttributes {
  static constexpr bool kIsRecord = true;
  std::string Name;
  bool Locked = false;
  bool operator==(const PlayerSaveableAttributes&) const = default;
  static void Reflect(eng::TypeBuilder<PlayerSaveableAttributes>& t);
};

/// One day of the daily-reward list and whether it was claimed.
struct KVR_DailyRewardSaveableAttributes {
  static constexpr bool kIsRecord = true;
  std::string name;
  bool isClaimed = false;
  bool operator==(const KVR_DailyRewardSaveableAttributes&) const = default;
  static void Reflect(eng::TypeBuilder<KVR_DailyRewardSaveableAttributes>& t);
};

/// Daily-reward progress: the days and the local time of the last claim.
struct KVR_DailyRewardsSaveableData {
  static constexpr bool kIsRecord = true;
  KVR_DailyRewardsSaveableData();
  std::vector<KVR_DailyRewardSaveableAttributes> rewards;
  /// Local date and time of the last claim in LocalDateTime's text form; the smallest
  /// date ("0001-01-01T00:00:00") until the first claim.
  std::string lastRewardClaimTime;
  bool operator==(const KVR_DailyRewardsSaveableData&) const = default;
  static void Reflect(eng::TypeBuilder<KVR_DailyRewardsSaveableData>& t);
};

/// The progress record. Fields are in file order (the save file's keys follow them).
class SaveData {
 public:
  static void Reflect(eng::TypeBuilder<SaveData>& t);
  static constexpr bool kIsRecord = true;

  /// The current record: none until the first screen's start-up step; replaced only by the
  /// start-up step and by the reset after an edited or unreadable save file.
  static inline std::shared_ptr<SaveData> Instance;

  /// Defaults: every counter 1, mode 1, no flags, no coins, no daily rewards, no vehicles.
  SaveData() = default;
  /// The hash copy's constructor: sets the listed values; the unlock flags and the trial
  /// flag stay false and the hash empty. Shares `dailyRewardsData` with the caller.
  SaveData(bool ads, int vehilceslevels, int animallevels, int planelevels, int parkinglevels,
           int formulalevels, int armylevels, int parkingjamlevel, int modenbr, int coins,
           std::shared_ptr<KVR_DailyRewardsSaveableData> dailyRewardsData,
           std::vector<PlayerSaveableAttributes> players);

  bool RemoveAds = false;
  int VehicleLevel = 1;
  int AnimalLevel = 1;
  int PlaneLevel = 1;
  int ParkingLevel = 1;
  int FormulaLevel = 1;
  int ArmyLevel = 1;
  int ParkingJamLevels = 1;
  int ModesNum = 1;
  bool Mode2 = false;
  bool Mode3 = false;
  bool Mode4 = false;
  bool Mode5 = false;
  bool Mode6 = false;
  bool Mode7 = false;
  bool ParkingJamFirstTrial = false;
  int Coins = 0;
  /// Daily-reward progress; none until the daily rewards first write it.
  std::shared_ptr<KVR_DailyRewardsSaveableData> dailyRewardsData;
  std::vector<PlayerSaveableAttributes> players;
  std::string hashOfSaveData;

  /// Same values (the daily-reward parts compared by content).
  bool SameValues(const SaveData& other) const;
};

}  // namespace game
