/*
 * Decides whether reports may reach the analytics service, then forwards or drops them. Start
 * reads the kept consent, records the main thread and launches the service's check;
 * OnCheckCompleted combines the check's answer with the consent into isReady, which the reporting
 * methods test first. The flags are atomic, since the answer may come on another thread, while
 * waiting errors and the main thread's id sit behind one mutex.
 */
#include "game/services/AnalyticsManager.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

namespace game {
namespace {

struct CheckErrors {
  std::mutex mutex;
  std::vector<kits::DependencyStatus> pending;
  std::thread::id mainThread;
};

CheckErrors& Errors() {
  static CheckErrors e;
  return e;
}

void LogCheckError(kits::DependencyStatus status) {
  eng::Debug::LogError(std::string("Could not resolve all analytics dependencies: ") + kits::DependencyStatusName(status));
}

}  // namespace

void AnalyticsManager::ReadConsent() {
  // A missing key reads as 0, so a player who has not answered yet counts as not declined.
  declined = eng::PlayerPrefs::GetInt(kDeclinedKey, 0) != 0;
  if (declined && isReady) {
    if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) service->SetAnalyticsCollectionEnabled(false);
    isReady = false;
  }
}

void AnalyticsManager::Start() {
  ReadConsent();
  {
    std::lock_guard lock(Errors().mutex);
    // Recorded before the check is launched, because a callback on a worker thread compares its
    // own id with this one.
    Errors().mainThread = std::this_thread::get_id();
  }
  kits::IAnalyticsService* service = kits::AnalyticsService::Instance();
  if (!service) {
    // With no service the failure takes the same road as a failed check; this already runs on the
    // recorded main thread, so the error is logged at once.
    OnCheckCompleted(kits::DependencyStatus::UnavailableMissing);
    return;
  }
  service->CheckAndFixDependenciesAsync([](kits::DependencyStatus status) { OnCheckCompleted(status); });
}

void AnalyticsManager::OnCheckCompleted(kits::DependencyStatus status) {
  if (status == kits::DependencyStatus::Available) {
    // Set before declined is read. SetConsent writes declined before it reads available, so an
    // answer that still finds available false is seen by the read below.
    available = true;
    const bool on = !declined;
    if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) service->SetAnalyticsCollectionEnabled(on);
    isReady = on;
    return;
  }
  CheckErrors& e = Errors();
  {
    std::lock_guard lock(e.mutex);
    if (std::this_thread::get_id() != e.mainThread) {
      // The log's listeners belong to the main thread: the line waits for the next frame.
      e.pending.push_back(status);
      return;
    }
  }
  LogCheckError(status);
}

void AnalyticsManager::FlushCheckErrors() {
  std::vector<kits::DependencyStatus> due;
  {
    std::lock_guard lock(Errors().mutex);
    // Swapping empties the shared list under the lock and leaves the logging outside it, so a log
    // listener never runs while the mutex is held.
    due.swap(Errors().pending);
  }
  for (auto status : due) LogCheckError(status);
}

void AnalyticsManager::SetConsent(bool agreed) {
  // The stored value is the inverse of the argument: agreeing writes 0, declining writes 1.
  eng::PlayerPrefs::SetInt(kDeclinedKey, agreed ? 0 : 1);
  declined = !agreed;
  if (!available) return;  // the check's answer applies the choice when it comes
  if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) service->SetAnalyticsCollectionEnabled(agreed);
  isReady = agreed;
  eng::Debug::Log(agreed ? "Analytics: on, the player agreed" : "Analytics: off, the player declined");
}

void AnalyticsManager::ResetForNewRun() {
  isReady = false;
  declined = false;
  available = false;
  std::lock_guard lock(Errors().mutex);
  Errors().pending.clear();
}

void AnalyticsManager::Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
  if (!isReady) return;
  if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance())
    service->LogEvent(name, parameterName, parameterValue);
}

void AnalyticsManager::Event(const AnalyticsEvent& event) { Event(event.name, event.parameter, event.value); }

void AnalyticsManager::Event(const std::optional<AnalyticsEvent>& event) {
  if (event) Event(*event);
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& property) {
  if (!isReady) return;
  if (kits::IAnalyticsService* service = kits::AnalyticsService::Instance()) service->SetUserProperty(name, property);
}

}  // namespace game
