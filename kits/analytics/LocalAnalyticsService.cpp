/*
 * Writes analytics records to a local file, one JSON object per line. A check fixes the log path
 * at once, then tests on a worker thread that the file can be opened. Records pass through one
 * append step, which drops them while collection is off or no path is known. The mutex guards the
 * path, the switch and the stream, which the first record opens.
 */
#include "kits/analytics/LocalAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace kits {
namespace {

std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Milliseconds within the second: a count of 1234567 gives 567.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

// Indent -1 keeps the record on one line, and invalid UTF-8 is replaced instead of throwing.
std::string Line(eng::Json j) { return j.dump(-1, ' ', false, eng::Json::error_handler_t::replace); }

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsOptions options) : options_(std::move(options)) {
  if (!options_.folder.empty()) path_ = eng::File::Join(options_.folder, kFileName);
}

LocalAnalyticsService::~LocalAnalyticsService() {
  // The worker uses this object, and destroying a joinable std::thread would end the program.
  if (worker_.joinable()) worker_.join();
}

std::string LocalAnalyticsService::logPath() const {
  std::lock_guard lock(mutex_);
  return path_;
}

bool LocalAnalyticsService::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

void LocalAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  std::string folder = options_.folder.empty() ? eng::Application::persistentDataPath() : options_.folder;
  {
    std::lock_guard lock(mutex_);
    path_ = eng::File::Join(folder, kFileName);
  }
  // Joined without holding the mutex, so the earlier callback can still call methods that lock it.
  if (worker_.joinable()) worker_.join();  // a second check waits for the first
  worker_ = std::thread([this, folder, done = std::move(done)] {
    if (options_.checkSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(options_.checkSeconds));
    DependencyStatus status = DependencyStatus::Available;
    if (options_.disabled) {
      status = DependencyStatus::UnavailableDisabled;
    } else {
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      std::string path = eng::File::Join(folder, kFileName);
      // O_APPEND without O_TRUNC leaves earlier records intact.
      int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) status = DependencyStatus::UnavailablePermission;
      else ::close(fd);
    }
    // Runs on the worker, so the callback must not start another check or destroy the service: the
    // thread would join itself.
    if (done) done(status);
  });
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  if (!enabled) {
    if (out_.is_open()) out_.close();
  }
}

void LocalAnalyticsService::Append(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!enabled_ || path_.empty()) return;
  // After a failed open the stream stays closed, so the next record tries again.
  if (!out_.is_open()) out_.open(path_, std::ios::app | std::ios::binary);
  if (!out_) return;  // the log went away: analytics never disturbs the game
  out_ << line << '\n';
  out_.flush();
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     const std::string& parameterValue) {
  eng::Json j = eng::Json::object();
  j["time"] = UtcNow();
  j["name"] = name;
  j["parameter"] = parameterName;
  j["value"] = parameterValue;
  Append(Line(std::move(j)));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& property) {
  eng::Json j = eng::Json::object();
  j["time"] = UtcNow();
  j["property"] = name;
  j["value"] = property;
  Append(Line(std::move(j)));
}

}  // namespace kits
