// The local analytics service: its check on a worker thread, and the JSON lines it writes
// once collection is on.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Reflection.h"
#include "engine/testing/Harness.h"
#include "kits/analytics/LocalAnalyticsService.h"

namespace kits::test {
namespace {

/// Waits (in real time) for a check's answer.
struct CheckResult {
  // Guards status and thread, which the callback writes on the worker and Wait reads on the test's
  // thread.
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<DependencyStatus> status;
  std::thread::id thread;
  // The returned function captures this, so the CheckResult has to stay alive and in place until
  // the check has answered. Status and thread are set under one lock, so whoever sees a status
  // also sees the matching thread id.
  std::function<void(DependencyStatus)> Callback() {
    return [this](DependencyStatus s) {
      std::lock_guard lock(mutex);
      status = s;
      thread = std::this_thread::get_id();
      cv.notify_all();
    };
  }
  // The predicate covers an answer that came before the wait began. After 10 seconds without one,
  // Wait gives UnavailableOther, a value no test here expects, so a lost callback fails the test
  // instead of hanging it.
  DependencyStatus Wait() {
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return status.has_value(); });
    return status.value_or(DependencyStatus::UnavailableOther);
  }
};

// Reads the file afresh on every call. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<eng::Json> Lines(const std::string& path) {
  std::vector<eng::Json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(eng::Json::parse(line));
  return out;
}

TEST(LocalAnalytics, CheckRunsOnAWorkerAndThenEventsBecomeJsonLines) {
  eng::Harness h;
  LocalAnalyticsService service;
  CheckResult result;
  service.CheckAndFixDependenciesAsync(result.Callback());
  EXPECT_EQ(result.Wait(), DependencyStatus::Available);
  // Read without the lock: once Wait has returned a delivered status, the worker has finished
  // writing thread.
  EXPECT_NE(result.thread, std::this_thread::get_id());
  std::string path = h.dataDir() + "/analytics.jsonl";
  EXPECT_EQ(service.logPath(), path);

  service.LogEvent("dropped", "p", "v");  // collection still off
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("mode2_level_0started", "mode20started", "mode2_started");
  // The umlaut and the inner quotes have to survive escaping and parsing unchanged, as checked on
  // lines[1] below.
  service.SetUserProperty("favourite_mode", "Ärmy \"7\"");
  auto lines = Lines(path);
  // Two lines for three calls: the event logged before collection was on is gone, not queued. The
  // ASSERT also stops the test before lines[0] and lines[1] are indexed.
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> keys;
  for (auto& [k, v] : lines[0].items()) keys.push_back(k);
  // The vector comparison pins the order of the keys too; sorted by name, "time" would come third.
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "name", "parameter", "value"}));
  EXPECT_EQ(lines[0]["name"], "mode2_level_0started");
  EXPECT_EQ(lines[0]["parameter"], "mode20started");
  EXPECT_EQ(lines[0]["value"], "mode2_started");
  std::string time = lines[0]["time"];
  // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
  EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-23T12:57:12.123Z
  EXPECT_EQ(time.back(), 'Z');
  EXPECT_EQ(lines[1]["property"], "favourite_mode");
  EXPECT_EQ(lines[1]["value"], "Ärmy \"7\"");

  service.SetAnalyticsCollectionEnabled(false);
  service.LogEvent("after", "p", "v");
  // Still two: switching collection off keeps the lines already written and adds none.
  EXPECT_EQ(Lines(path).size(), 2u);
}

TEST(LocalAnalytics, SwitchedOffTheCheckFailsAndNothingIsWritten) {
  eng::Harness h;
  LocalAnalyticsOptions options;
  options.disabled = true;
  LocalAnalyticsService service(options);
  CheckResult result;
  service.CheckAndFixDependenciesAsync(result.Callback());
  EXPECT_EQ(result.Wait(), DependencyStatus::UnavailableDisabled);
  EXPECT_STREQ(DependencyStatusName(DependencyStatus::UnavailableDisabled), "UnavailableDisabled");
  // The file must be absent, not just empty, so a disabled check may not create it either.
  EXPECT_FALSE(std::filesystem::exists(h.dataDir() + "/analytics.jsonl"));
}

TEST(LocalAnalytics, AnUnwritableLogFailsTheCheck) {
  eng::Harness h;
  // A folder below a plain file cannot exist, whoever runs the test.
  std::ofstream(h.dataDir() + "/plain") << "x";
  LocalAnalyticsOptions options;
  options.folder = h.dataDir() + "/plain/analytics";
  LocalAnalyticsService service(options);
  CheckResult result;
  service.CheckAndFixDependenciesAsync(result.Callback());
  EXPECT_EQ(result.Wait(), DependencyStatus::UnavailablePermission);
}

TEST(LocalAnalytics, DestroyingTheServiceWaitsForARunningCheck) {
  eng::Harness h;
  LocalAnalyticsOptions options;
  options.checkSeconds = 0.1;
  // Atomic because the worker sets it, and declared outside the block so that it outlives the
  // service whose callback refers to it.
  std::atomic<bool> done{false};
  {
    LocalAnalyticsService service(options);
    service.CheckAndFixDependenciesAsync([&](DependencyStatus) { done = true; });
  }
  // Nothing waits here except the service's destructor at the end of the block, so done can be
  // relied on only if that destructor lets the check finish and deliver its answer.
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace kits::test
