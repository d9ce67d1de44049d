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
  // Guards `status` and `thread`, which the checking thread writes and the test thread reads.
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<DependencyStatus> status;
  std::thread::id thread;
  std::function<void(DependencyStatus)> Callback() {
    // Captures this object by pointer, so it has to stay alive until the check has answered.
    return [this](DependencyStatus s) {
      std::lock_guard lock(mutex);
      status = s;
      thread = std::this_thread::get_id();
      cv.notify_all();
    };
  }
  DependencyStatus Wait() {
    std::unique_lock lock(mutex);
    // The predicate also covers an answer that came before the wait began. After 10 s without one
    // the result is UnavailableOther, which no test expects, so a lost callback fails the test
    // instead of hanging it. `status` is never reset: a reused object returns its old answer at
    // once.
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return status.has_value(); });
    return status.value_or(DependencyStatus::UnavailableOther);
  }
};

std::vector<eng::Json> Lines(const std::string& path) {
  std::vector<eng::Json> out;
  // A file that cannot be opened gives an empty list, not an error.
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
  // Read without the lock, which is fine once Wait has seen the status: the worker set both fields
  // under the same mutex.
  EXPECT_NE(result.thread, std::this_thread::get_id());
  std::string path = h.dataDir() + "/analytics.jsonl";
  EXPECT_EQ(service.logPath(), path);

  // Dropped for good, not held back until collection starts: the log has exactly the two later
  // lines.
  service.LogEvent("dropped", "p", "v");  // collection still off
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("mode2_level_0started", "mode20started", "mode2_started");
  // Quotes and a non-ASCII letter have to survive the escaping, as the comparison after parsing
  // shows.
  service.SetUserProperty("favourite_mode", "Ärmy \"7\"");
  // The service is still alive here, so each line must have reached the file by the time its call
  // returned.
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> keys;
  for (auto& [k, v] : lines[0].items()) keys.push_back(k);
  // This order is not alphabetical, so it is the order in which the keys were written.
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "name", "parameter", "value"}));
  EXPECT_EQ(lines[0]["name"], "mode2_level_0started");
  EXPECT_EQ(lines[0]["parameter"], "mode20started");
  EXPECT_EQ(lines[0]["value"], "mode2_started");
  std::string time = lines[0]["time"];
  // 10 characters of date, the T, 12 of time with three digits of milliseconds, and the Z make 24.
  EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-23T12:57:12.123Z
  EXPECT_EQ(time.back(), 'Z');
  EXPECT_EQ(lines[1]["property"], "favourite_mode");
  EXPECT_EQ(lines[1]["value"], "Ärmy \"7\"");

  service.SetAnalyticsCollectionEnabled(false);
  service.LogEvent("after", "p", "v");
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
  // The check must not leave even an empty log behind when the service is switched off.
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

TEST(LocalAnalytics, ALinkInThePlaceOfTheLogIsRefusedAndItsTargetUntouched) {
  eng::Harness h;
  const std::string target = h.dataDir() + "/elsewhere.txt";
  std::ofstream(target) << "keep\n";
  std::filesystem::create_symlink(target, h.dataDir() + "/analytics.jsonl");
  LocalAnalyticsService service;
  CheckResult result;
  service.CheckAndFixDependenciesAsync(result.Callback());
  EXPECT_EQ(result.Wait(), DependencyStatus::UnavailablePermission);
  service.SetAnalyticsCollectionEnabled(true);  // a caller that enables it all the same
  service.LogEvent("a", "p", "v");
  service.LogEvent("b", "p", "v");
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n");
  // The check and both events meet the link, yet it is reported once.
  EXPECT_EQ(h.LogCount("Analytics log " + h.dataDir() + "/analytics.jsonl is a link"), 1);
}

TEST(LocalAnalytics, TheLogRollsOverPastItsSizeKeepingOneOlderLog) {
  eng::Harness h;
  const std::string path = h.dataDir() + "/analytics.jsonl", older = path + ".1";
  // A link planted where the older log goes is replaced by the roll-over, not written through.
  const std::string target = h.dataDir() + "/elsewhere.txt";
  std::ofstream(target) << "keep\n";
  std::filesystem::create_symlink(target, older);
  LocalAnalyticsOptions options;
  // At roughly 80 bytes a line only four or five events fit, so the 40 below roll the log over
  // many times.
  options.maxBytes = 400;
  LocalAnalyticsService service(options);
  CheckResult result;
  service.CheckAndFixDependenciesAsync(result.Callback());
  ASSERT_EQ(result.Wait(), DependencyStatus::Available);
  service.SetAnalyticsCollectionEnabled(true);
  for (int i = 0; i < 40; ++i) service.LogEvent("event" + std::to_string(i), "p", "v");
  EXPECT_LE(std::filesystem::file_size(path), 400u);
  ASSERT_FALSE(std::filesystem::is_symlink(older));
  EXPECT_LE(std::filesystem::file_size(older), 400u);
  auto now = Lines(path), before = Lines(older);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(now.back()["name"], "event39");
  // If the current log holds four lines, event36 to event39, the older one must end with event35:
  // no event is lost or doubled at the roll-over.
  EXPECT_EQ(before.back()["name"], "event" + std::to_string(39 - static_cast<int>(now.size())))
      << "the older log ends where the current one starts";
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n");

  // A log already past the size when the game starts rolls over before its next line.
  std::ofstream(path, std::ios::app) << std::string(500, ' ') << "\n";
  // The 500 blanks just appended exceed the 400 bytes on their own. The roll-over moves them out,
  // so the current log holds just the new event.
  LocalAnalyticsService next(options);
  // `result` still has the first check's answer, so waiting on it would prove nothing. `next` is
  // declared after it and so destroyed first, and its destructor waits for the check that uses it.
  next.CheckAndFixDependenciesAsync(result.Callback());
  next.SetAnalyticsCollectionEnabled(true);
  next.LogEvent("fresh", "p", "v");
  ASSERT_EQ(Lines(path).size(), 1u);
  EXPECT_EQ(Lines(path)[0]["name"], "fresh");
}

TEST(LocalAnalytics, DestroyingTheServiceWaitsForARunningCheck) {
  eng::Harness h;
  LocalAnalyticsOptions options;
  // Keeps the check running when the inner scope ends. `done` lives outside that scope, and would
  // still be false if the destructor returned without waiting.
  options.checkSeconds = 0.1;
  std::atomic<bool> done{false};
  {
    LocalAnalyticsService service(options);
    service.CheckAndFixDependenciesAsync([&](DependencyStatus) { done = true; });
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace kits::test
