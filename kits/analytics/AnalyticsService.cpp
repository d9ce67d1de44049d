#include "kits/analytics/IAnalyticsService.h"

#include <atomic>

namespace kits {
namespace {
// The check's worker may ask for the service while the main thread replaces it only at
// start-up and in tests; the pointer itself is read atomically.
std::unique_ptr<IAnalyticsService>& Owner() {
  static std::unique_ptr<IAnalyticsService> service;
  return service;
}
std::atomic<IAnalyticsService*>& Current() {
  static std::atomic<IAnalyticsService*> current{nullptr};
  return current;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

IAnalyticsService* AnalyticsService::Instance() { return Current().load(); }

IAnalyticsService* AnalyticsService::Install(std::unique_ptr<IAnalyticsService> service) {
  Current().store(service.get());
  std::unique_ptr<IAnalyticsService> old = std::move(Owner());
  Owner() = std::move(service);
  old.reset();  // joins the old service's worker, if any
  return Current().load();
}

void AnalyticsService::Remove() { Install(nullptr); }

}  // namespace kits
