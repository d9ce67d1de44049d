// The game's way to report to the analytics service. Placed in one scene; when that scene
// starts it runs the service's start-up check, and every report is dropped until the check
// has said the service is available.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/AnalyticsEvents.h"
#include "kits/analytics/IAnalyticsService.h"

namespace game {

class AnalyticsManager : public eng::Component {
 public:
  /// The service reported that it can run. Set once, possibly from the check's worker
  /// thread; never set back during the run.
  static inline std::atomic<bool> isReady{false};
  /// The player declined the consent dialog (this launch or an earlier one).
  static inline std::atomic<bool> declined{false};
  /// The check said the service can run (whatever the consent).
  static inline std::atomic<bool> available{false};

  /// Starts the service's start-up check. On success collection is turned on and isReady
  /// set, unless the player declined the consent dialog (then collection stays off and
  /// every report is dropped); any other status logs "Could not resolve all analytics
  /// dependencies: <status>" (on the main thread).
  void Start() override;

  /// The player's answer to the consent dialog, kept in the preferences (kDeclinedKey): a
  /// decline turns collection off at once and for the launches after, until an agreement.
  static void SetConsent(bool agreed);
  /// Reads the kept answer (main thread, before the check's answer is applied): a run that
  /// starts past the consent scene honours it too.
  static void ReadConsent();
  /// The preference that holds a declined consent (1), read when the check starts.
  static constexpr const char* kDeclinedKey = "AnalyticsDeclined";

  /// Logs the event with its one text parameter, if isReady; otherwise nothing.
  static void Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  static void Event(const AnalyticsEvent& event);
  /// Sends a catalogue event; nothing for none (a mission of a mode outside 1 to 6).
  static void Event(const std::optional<AnalyticsEvent>& event);
  /// Sets the user property, if isReady; otherwise nothing.
  static void SetUserProperty(const std::string& name, const std::string& property);

  /// The result of a start-up check, from whichever thread the service calls back on.
  static void OnCheckCompleted(kits::DependencyStatus status);
  /// Logs the error lines of failed checks that completed off the main thread. The engine
  /// hook of RegisterServicesTypes calls it every frame.
  static void FlushCheckErrors();
  /// isReady back to false and pending errors dropped, as a new launch (tests).
  static void ResetForNewRun();
};

}  // namespace game
