// The local analytics service: its start-up check runs on a worker thread, and once
// collection is on, events and user properties are appended as JSON lines to
// "analytics.jsonl" in the data folder. The log is only ever a plain file of its own (a link
// or anything else in its place is refused, never written through), and past a size it is
// rolled over to "analytics.jsonl.1", the one older log kept.
#pragma once

#include <mutex>
#include <string>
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
  /// A line that would take the log past this many bytes first rolls it over.
  size_t maxBytes = 1 << 20;
};

class LocalAnalyticsService final : public IAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  /// What the log is renamed to when it rolls over (replacing the one before).
  static constexpr const char* kOlderFileName = "analytics.jsonl.1";

  explicit LocalAnalyticsService(LocalAnalyticsOptions options = {});
  ~LocalAnalyticsService() override;

  /// The check makes sure the log can be written (creating the folder if needed) and
  /// reports Available, UnavailableDisabled or UnavailablePermission (also for a link or
  /// anything but a plain file in the log's place) from its worker thread.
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
  /// With the mutex held: appends `text`, opening or rolling the log over first as needed.
  bool WriteLine(const std::string& text);
  void CloseLog();
  LocalAnalyticsOptions options_;
  mutable std::mutex mutex_;
  std::string path_;
  bool enabled_ = false;
  int fd_ = -1;
  size_t size_ = 0;
  bool refused_ = false;  // the log's place holds something else: said once, written never
  std::thread worker_;
};

}  // namespace kits
