// The table of the game's modes: the six driving modes and the parking-jam puzzle, each with
// its number (SaveData::ModesNum; the save file and the analytics keep these numbers), its
// progress counter and unlock flag in the record, where its levels are listed and played,
// and what the screens do for it. Code asks this table instead of comparing mode numbers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/core/Scenes.h"

namespace game {

class SaveData;

/// How a mode's vehicles are painted over the level's own look.
enum class ModePaint { Own, Army, Police };

struct ModeInfo {
  /// SaveData::ModesNum of the mode (1 to 7).
  int number = 0;
  /// What the player knows it by, for log lines ("road vehicles").
  const char* name = "";
  /// The progress counter in the record: for a driving mode the highest level that may be
  /// played (above the level count once the last level is won); for the puzzle the level
  /// to play next.
  int SaveData::*counter = nullptr;
  /// The flag that keeps the mode open for good; none for the mode that is always open.
  bool SaveData::*unlockFlag = nullptr;
  /// The scene its levels are played in.
  Scenes scene = Scenes::GamePlay;
  /// The field of that scene's mission controller that lists the mode's levels (two modes
  /// may share a list); empty for the puzzle, whose levels are its own files.
  const char* levelList = "";
  /// The player picks a vehicle on the vehicle-selection screen before a level, and the
  /// level gives that vehicle in place of its first car.
  bool vehicleSelection = false;
  /// How the mode repaints the level's vehicles.
  ModePaint paint = ModePaint::Own;
  /// Prefix of the mode's mission analytics events ("mode1"); empty: no mission events.
  const char* analyticsPrefix = "";
  /// The level-selection screen's field holding the mode's card ("Mode2"); empty: the
  /// card has no lock and is not looked up.
  const char* card = "";
  /// The music loop its levels play (a clip of the stock library).
  const char* music = "";

  /// A driving mode: its levels are run by the mission controller.
  bool Driving() const { return *levelList != '\0'; }
  /// Its levels are played in the parking scene: vehicles stand where the level puts
  /// them, no mini-map, no fuel, its own panel of level buttons.
  bool Parking() const { return scene == Scenes::ParkingMode; }
  int& Counter(SaveData& record) const;
  int Counter(const SaveData& record) const;
  /// Open for good: the mode without a flag always is.
  bool Unlocked(const SaveData& record) const;
  /// Sets the unlock flag (nothing for the mode without one).
  void SetUnlocked(SaveData& record) const;
};

/// Every mode, by number.
std::span<const ModeInfo> AllModes();
/// The mode of that number; none for a number outside the table.
const ModeInfo* FindMode(int number);
/// The puzzle: the one mode that is not driven.
const ModeInfo& PuzzleMode();
/// The mode chosen last in the current record (none without a record or with a number
/// outside the table).
const ModeInfo* CurrentMode();
/// The mode before `mode` in the table, whose last level opens it; none for the first.
const ModeInfo* PreviousMode(const ModeInfo& mode);
/// The analytics prefix of mode `number`; empty for a number without mission events.
std::string ModeAnalyticsPrefix(int number);

/// The names of the levels of a driving mode's level list, in order, as its scene's file
/// gives them ("Vehicles01"; empty for an entry without a level); read once per run. None
/// for the puzzle, and for a list that cannot be read (logged).
const std::vector<std::string>& LevelObjects(const ModeInfo& mode);
/// How many levels a driving mode has: the length of its level list.
int LevelCount(const ModeInfo& mode);
/// The driving mode's last level has been won: its counter is past its level count.
bool LastLevelWon(const ModeInfo& mode, const SaveData& record);

}  // namespace game
