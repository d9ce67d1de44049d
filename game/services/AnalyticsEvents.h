// The catalogue of analytics events: each helper builds the exact event name, parameter
// name and value, so no screen spells one by hand.
#pragma once

#include <optional>
#include <string>

namespace game {

struct AnalyticsEvent {
  std::string name;
  std::string parameter;
  std::string value;
  bool operator==(const AnalyticsEvent&) const = default;
};

/// `modePrefix` is the mode's analytics prefix from the modes table ("mode2"); `levelNumber`
/// is the 1-based level (GameManager.CurrentLevel for missions, SaveData.ParkingJamLevels
/// for the parking jam): the names carry the zero-based index, levelNumber − 1. Mission
/// helpers give nothing for an empty prefix (a mode without mission events).
class AnalyticsEvents {
 public:
  static AnalyticsEvent MainMenuStarted();
  static AnalyticsEvent MainMenuEnd();
  static AnalyticsEvent LevelSelectionStarted();
  static AnalyticsEvent LevelSelectionEnd();
  static AnalyticsEvent GameplayEnd();

  /// "mode2_level_0started", parameter "mode20started" (no underscore), "mode2_started".
  static std::optional<AnalyticsEvent> MissionStarted(const std::string& modePrefix, int levelNumber);
  /// Level complete panel (not the mode's last level): "mode1_level_2complete",
  /// parameter "mode1_2complete", "mode1_complete".
  static std::optional<AnalyticsEvent> MissionComplete(const std::string& modePrefix, int levelNumber);
  /// Final complete panel (the mode's last playable level): "mode1_level_5completed".
  static std::optional<AnalyticsEvent> MissionCompleted(const std::string& modePrefix, int levelNumber);
  /// Level failed panel: "mode1_level_0fail", parameter "mode1_0fail", "mode1_fail".
  static std::optional<AnalyticsEvent> MissionFail(const std::string& modePrefix, int levelNumber);

  /// "parking_jam_level_0started" (name and parameter), "parking_jam_level_started".
  static AnalyticsEvent ParkingJamLevelStarted(int levelNumber);
  static AnalyticsEvent ParkingJamLevelCompleted(int levelNumber);
  /// The last parking-jam level: "parking_jam_mode_" + index + "completed".
  static AnalyticsEvent ParkingJamModeCompleted(int levelNumber);
  static AnalyticsEvent ParkingJamLevelFailed(int levelNumber);
};

}  // namespace game
