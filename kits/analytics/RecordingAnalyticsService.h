// A stand-in analytics service for tests: records every call and completes the start-up
// check only when the test says so.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kits/analytics/IAnalyticsService.h"

namespace kits {

class RecordingAnalyticsService final : public IAnalyticsService {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
  void SetUserProperty(const std::string& name, const std::string& property) override;

  /// Completes the oldest pending check with `status` on the calling thread; false when
  /// no check is pending.
  bool CompleteCheck(DependencyStatus status);
  size_t pendingChecks() const { return pending_.size(); }

  /// Calls in order: "SetAnalyticsCollectionEnabled true", "LogEvent name parameter value",
  /// "SetUserProperty name property".
  std::vector<std::string> calls;
  int checksRequested = 0;

 private:
  std::vector<std::function<void(DependencyStatus)>> pending_;
};

}  // namespace kits
