// The local analytics service: its start-up check runs on a worker thread, and once
// collection is on, events and user properties are appended as JSON lines to
// "analytics.jsonl" in the data folder.
#pragma once

#include <fstream>
#include <mutex>
#include <thread>

#include "kits/analytics/IAnalyticsService.h"

namespace kits {

struct LocalAnalyticsOptions {
  /// Folder of the log; empty means the data folder when the check starts.
  std::string folder;
  /// Analytics switched off for the run (--no-analytics): the check reports
  /// UnavailableDisabled.
  bool disabled = false;
  /// Real seconds the check takes on its worker.
  double checkSeconds = 0.0;
};

class LocalAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit LocalAnalyticsService(LocalAnalyticsOptions options = {});
  ~LocalAnalyticsService() override;

  /// The check makes sure the log can be written (creating the folder if needed) and
  /// reports Available, UnavailableDisabled or UnavailablePermission from its worker thread.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  /// One line: {"time": "...Z", "name": ..., "parameter": ..., "value": ...}.
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
  /// One line: {"time": "...Z", "property": ..., "value": ...}.
  void SetUserProperty(const std::string& name, const std::string& property) override;

  /// Full path of the log (known once a check has started or the folder was given).
  std::string logPath() const;
  bool collectionEnabled() const;

 private:
  void Append(const std::string& line);
  LocalAnalyticsOptions options_;
  mutable std::mutex mutex_;
  std::string path_;
  bool enabled_ = false;
  std::ofstream out_;
  std::thread worker_;
};

}  // namespace kits
