/*
 * Keeps a text log of the setting, event and property calls, and a first-in, first-out queue of
 * check callbacks. A check request is counted and queued but not logged.
 */
#include "kits/analytics/RecordingAnalyticsService.h"

namespace kits {

void RecordingAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  ++checksRequested;
  pending_.push_back(std::move(done));
}

bool RecordingAnalyticsService::CompleteCheck(DependencyStatus status) {
  if (pending_.empty()) return false;
  // Taken off the queue before it runs, so the callback may itself request another check. An empty
  // callback still uses up its turn.
  auto done = std::move(pending_.front());
  pending_.erase(pending_.begin());
  if (done) done(status);
  return true;
}

void RecordingAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  calls.push_back(std::string("SetAnalyticsCollectionEnabled ") + (enabled ? "true" : "false"));
}

void RecordingAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                         const std::string& parameterValue) {
  calls.push_back("LogEvent " + name + " " + parameterName + " " + parameterValue);
}

void RecordingAnalyticsService::SetUserProperty(const std::string& name, const std::string& property) {
  calls.push_back("SetUserProperty " + name + " " + property);
}

}  // namespace kits
