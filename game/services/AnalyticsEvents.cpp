/*
 * Builds the name, parameter and value strings of the analytics events. Public helpers delegate to
 * three private builders, for screens, mission ends and the parking jam, while the mission start
 * formats its own strings. In the mission and parking-jam events the name and parameter carry the
 * zero-based level, and the value leaves it out. Nothing is sent or stored here, so a helper can
 * be called at any time.
 */
#include "game/services/AnalyticsEvents.h"

namespace game {
namespace {

AnalyticsEvent Screen(const std::string& name, const std::string& value) { return {name, name, value}; }

/// The three mission-end events share one pattern; only the suffix differs.
std::optional<AnalyticsEvent> MissionEnd(const std::string& n, int levelNumber, const std::string& suffix) {
  // An empty prefix stops here, before a name such as "_level_0fail" could be formed.
  if (n.empty()) return std::nullopt;
  std::string l = std::to_string(levelNumber - 1);
  // Prefix "mode1", level 4 and suffix "fail" give "mode1_level_3fail", "mode1_3fail" and
  // "mode1_fail".
  return AnalyticsEvent{n + "_level_" + l + suffix, n + "_" + l + suffix, n + "_" + suffix};
}

AnalyticsEvent ParkingJam(const std::string& prefix, int levelNumber, const std::string& suffix) {
  // The prefix brings its own trailing underscore: "parking_jam_mode_" with level 20 and
  // "completed" gives "parking_jam_mode_19completed", and the value "parking_jam_mode_completed".
  std::string name = prefix + std::to_string(levelNumber - 1) + suffix;
  return {name, name, prefix + suffix};
}

}  // namespace

AnalyticsEvent AnalyticsEvents::MainMenuStarted() { return Screen("mainmenu_started", "started"); }
AnalyticsEvent AnalyticsEvents::MainMenuEnd() { return Screen("mainmenu_end", "end"); }
AnalyticsEvent AnalyticsEvents::LevelSelectionStarted() { return Screen("levelselection_started", "started"); }
AnalyticsEvent AnalyticsEvents::LevelSelectionEnd() { return Screen("levelselection_end", "end"); }
AnalyticsEvent AnalyticsEvents::GameplayEnd() { return Screen("gameplay_end", "end"); }

std::optional<AnalyticsEvent> AnalyticsEvents::MissionStarted(const std::string& n, int levelNumber) {
  if (n.empty()) return std::nullopt;
  std::string l = std::to_string(levelNumber - 1);
  // Kept apart from MissionEnd because the parameter has no underscore before the index: "mode2"
  // at level 3 gives "mode22started", where MissionEnd's pattern would give "mode2_2started".
  return AnalyticsEvent{n + "_level_" + l + "started", n + l + "started", n + "_started"};
}

std::optional<AnalyticsEvent> AnalyticsEvents::MissionComplete(const std::string& modePrefix, int levelNumber) {
  return MissionEnd(modePrefix, levelNumber, "complete");
}
std::optional<AnalyticsEvent> AnalyticsEvents::MissionCompleted(const std::string& modePrefix, int levelNumber) {
  return MissionEnd(modePrefix, levelNumber, "completed");
}
std::optional<AnalyticsEvent> AnalyticsEvents::MissionFail(const std::string& modePrefix, int levelNumber) {
  return MissionEnd(modePrefix, levelNumber, "fail");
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
