#include "kits/analytics/LocalAnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

/// Opens the log for appending: a plain file of its own, made if missing. A link in its place
/// is not followed, and a pipe or device is not waited on: -1, with `foreign` set, for those,
/// and -1 for a log that cannot be opened.
int OpenLog(const std::string& path, size_t& size, bool& foreign) {
  foreign = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    foreign = errno == ELOOP || errno == ENXIO;
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    foreign = true;
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(st.st_size);
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsOptions options) : options_(std::move(options)) {
  if (!options_.folder.empty()) path_ = eng::File::Join(options_.folder, kFileName);
}

LocalAnalyticsService::~LocalAnalyticsService() {
  if (worker_.joinable()) worker_.join();
  CloseLog();
}

void LocalAnalyticsService::CloseLog() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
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
    std::string path = eng::File::Join(folder, kFileName);
    if (path != path_) CloseLog(), refused_ = false;
    path_ = std::move(path);
  }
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
      size_t size = 0;
      bool foreign = false;
      int fd = OpenLog(path, size, foreign);
      if (fd < 0) status = DependencyStatus::UnavailablePermission;
      else ::close(fd);
    }
    if (done) done(status);
  });
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  if (!enabled) CloseLog();
}

void LocalAnalyticsService::Append(const std::string& line) {
  {
    std::lock_guard lock(mutex_);
    if (!enabled_ || path_.empty() || refused_) return;
    if (WriteLine(line + '\n') || !refused_) return;
  }
  eng::Debug::LogWarning("Analytics log " + logPath() + " is a link or not a plain file; nothing is written to it");
}

bool LocalAnalyticsService::WriteLine(const std::string& text) {
  // Analytics never disturbs the game: a log that cannot be opened is skipped, and one whose
  // place holds something else is refused for the rest of the run.
  auto open = [&] {
    fd_ = OpenLog(path_, size_, refused_);
    return fd_ >= 0;
  };
  if (fd_ < 0 && !open()) return false;
  if (size_ > 0 && size_ + text.size() > options_.maxBytes) {
    // Rolled over: the full log becomes the older one (renamed by name: a link planted
    // there is replaced, never written through).
    CloseLog();
    const std::string older = path_.substr(0, path_.size() - std::strlen(kFileName)) + kOlderFileName;
    if (::rename(path_.c_str(), older.c_str()) != 0 || !open()) return false;
  }
  if (!WriteAll(fd_, text)) return false;
  size_ += text.size();
  return true;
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
