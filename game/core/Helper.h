// One-step changes of the progress record that the daily rewards hand out as prizes (remove
// the ads, unlock every vehicle, unlock every level, all three), the real-time countdown of
// the daily-rewards panel and a by-name search through an object's hierarchy.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/LocalDateTime.h"
#include "game/core/SaveData.h"

namespace eng {
class Text;
}

namespace game {

class Helper {
 public:
  /// Ads flag set, banner hidden and the ad service told to hide all ads; saved.
  static void RemoveAds();
  /// Every vehicle of the record unlocked in place; saved. A record whose vehicle list is
  /// missing or shorter than the vehicle catalogue first gets the catalogue's vehicles
  /// added (by name, in catalogue order), so the vehicle-selection screen shows them unlocked.
  static void UnlockAllPlayers();
  /// Every driving-mode counter raised to its mode's level count (one already higher
  /// stays); saved.
  static void UnlockAllLevels();
  /// UnlockAllLevels, UnlockAllPlayers and RemoveAds, in this order (three saves).
  static void UnlockEverything();
  /// The vehicle at `index` of the vehicle-selection order unlocked and the record saved;
  /// the record's list is completed from the catalogue first, as above. An index outside
  /// the list logs a warning and changes nothing.
  static void UnlockPlayer(int index);

  /// Starts on `owner` a countdown of `minutes` (truncated to whole minutes) from `start`:
  /// once per real-time second `text` shows `format` with "{0}" replaced by the remaining
  /// hours:minutes:seconds (no leading zeros); `onEnd` runs when nothing remains.
  static eng::CoroutineHandle StartRealtimeCountdown(eng::Component& owner, LocalDateTime start, float minutes,
                                                     std::string format, eng::Text* text,
                                                     std::function<void()> onEnd = nullptr);
  /// The first object named `name` in the hierarchy of `parent` (the parent itself first,
  /// inactive objects included, depth first), or nullptr.
  static eng::GameObject* FindChild(eng::GameObject* parent, const std::string& name);

  /// "{0}" of `format` replaced by H:M:S of `seconds` (hours 0-23).
  static std::string FormatCountdown(const std::string& format, long long seconds);

 private:
  static eng::Coroutine RealtimeCountdown(LocalDateTime start, float minutes, std::string format,
                                          eng::Ref<eng::Text> text, std::function<void()> onEnd);
  static void CompleteVehicleList(SaveData& record);
};

}  // namespace game
