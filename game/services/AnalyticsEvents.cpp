/*
 * Builds the name, parameter and value of each analytics event as plain strings, without sending
 * anything. The public helpers pass a prefix or suffix to a few shared builders, which turn the
 * 1-based level into a zero-based index. The value leaves the level out.
 */
#include "game/services/AnalyticsEvents.h"

namespace game {
namespace {

// Screen events use one string as both name and parameter.
AnalyticsEvent Screen(const std::string& name, const std::string& value) { return {name, name, value}; }

bool DrivingMode(int mode) { return mode >= 1 && mode <= 6; }

/// The three mission-end events share one pattern; only the suffix differs.
std::optional<AnalyticsEvent> MissionEnd(int mode, int levelNumber, const std::string& suffix) {
  // An unsupported mode gives an empty optional, which AnalyticsManager::Event accepts and
  // ignores.
  if (!DrivingMode(mode)) return std::nullopt;
  std::string n = std::to_string(mode), l = std::to_string(levelNumber - 1);
  // Mode 4, level 6, "fail" gives "mode4_level_5fail", parameter "mode4_5fail" and value
  // "mode4_fail".
  return AnalyticsEvent{"mode" + n + "_level_" + l + suffix, "mode" + n + "_" + l + suffix, "mode" + n + "_" + suffix};
}

// The prefix must end in an underscore, since it is joined directly to both the index and the
// suffix. Level 4 failed gives "parking_jam_level_3failed" with value "parking_jam_level_failed".
AnalyticsEvent ParkingJam(const std::string& prefix, int levelNumber, const std::string& suffix) {
  std::string name = prefix + std::to_string(levelNumber - 1) + suffix;
  return {name, name, prefix + suffix};
}

}  // namespace

AnalyticsEvent AnalyticsEvents::MainMenuStarted() { return Screen("mainmenu_started", "started"); }
AnalyticsEvent AnalyticsEvents::MainMenuEnd() { return Screen("mainmenu_end", "end"); }
AnalyticsEvent AnalyticsEvents::LevelSelectionStarted() { return Screen("levelselection_started", "started"); }
AnalyticsEvent AnalyticsEvents::LevelSelectionEnd() { return Screen("levelselection_end", "end"); }
AnalyticsEvent AnalyticsEvents::GameplayEnd() { return Screen("gameplay_end", "end"); }

std::optional<AnalyticsEvent> AnalyticsEvents::MissionStarted(int mode, int levelNumber) {
  if (!DrivingMode(mode)) return std::nullopt;
  std::string n = std::to_string(mode), l = std::to_string(levelNumber - 1);
  // Does not go through MissionEnd because the parameter joins mode and index without a separator:
  // mode 3, level 12 gives "mode311started".
  return AnalyticsEvent{"mode" + n + "_level_" + l + "started", "mode" + n + l + "started", "mode" + n + "_started"};
}

std::optional<AnalyticsEvent> AnalyticsEvents::MissionComplete(int mode, int levelNumber) {
  return MissionEnd(mode, levelNumber, "complete");
}
std::optional<AnalyticsEvent> AnalyticsEvents::MissionCompleted(int mode, int levelNumber) {
  // Differs from MissionComplete by one letter, yet the two are separate events.
  return MissionEnd(mode, levelNumber, "completed");
}
std::optional<AnalyticsEvent> AnalyticsEvents::MissionFail(int mode, int levelNumber) {
  return MissionEnd(mode, levelNumber, "fail");
}

AnalyticsEvent AnalyticsEvents::ParkingJamLevelStarted(int levelNumber) {
  return ParkingJam("parking_jam_level_", levelNumber, "started");
}
AnalyticsEvent AnalyticsEvents::ParkingJamLevelCompleted(int levelNumber) {
  return ParkingJam("parking_jam_level_", levelNumber, "completed");
}
AnalyticsEvent AnalyticsEvents::ParkingJamModeCompleted(int levelNumber) {
  return ParkingJam("parking_jam_mode_", levelNumber, "completed");
}
AnalyticsEvent AnalyticsEvents::ParkingJamLevelFailed(int levelNumber) {
  return ParkingJam("parking_jam_level_", levelNumber, "failed");
}

}  // namespace game
