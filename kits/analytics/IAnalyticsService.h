// What the game needs of an analytics service: an asynchronous start-up check that reports
// a status, a collection switch, events with one text parameter, and user properties.
// AnalyticsService holds the one service object of the run, or none.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kits {

/// Result of the start-up check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,     // switched off (--no-analytics)
  UnavailableInvalid,
  UnavailableMissing,      // no analytics service in this build
  UnavailablePermission,   // its log cannot be written
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

/// The status's name ("Available", "UnavailableDisabled", ...).
const char* DependencyStatusName(DependencyStatus status);

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  /// Checks (and where possible fixes) what the service needs; `done` is called once with
  /// the result, possibly on another thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  /// Turns data collection on or off; nothing is recorded while it is off.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName,
                        const std::string& parameterValue) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
};

class AnalyticsService {
 public:
  static IAnalyticsService* Instance();
  /// Makes `service` the service object, replacing (and destroying) any earlier one.
  static IAnalyticsService* Install(std::unique_ptr<IAnalyticsService> service);
  template <typename T, typename... A>
  static T* InstallNew(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    Install(std::move(s));
    return raw;
  }
  static void Remove();
};

}  // namespace kits
