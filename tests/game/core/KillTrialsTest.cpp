// A game killed while it saves: each trial starts a copy of the game on the data folder,
// lets it save a growing record over and over through the background writer, and kills it
// at a random moment. The next launch must find the record the copy last reported saved or
// the one after it, hash-valid (nothing kept aside), never an older one; the temporary
// files of the killed writes do not pile up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/RegisterEngine.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/DataFolder.h"
#include "engine/testing/Harness.h"
#include "game/RegisterGame.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "kits/RegisterKits.h"

namespace game::test {
namespace {
namespace fs = std::filesystem;

/// A launch in this (forked) process: claims the folder as the game does, runs the start-up
/// step and reports the coins it found, then, when `saves`, saves coins + 1, + 2, ... and
/// reports each once it is on disk. Never returns.
[[noreturn]] void RunCopy(const std::string& dir, int report, bool saves) {
  std::string error;
  auto folder = eng::DataFolder::Claim(dir, "", error);
  if (!folder) _exit(3);
  eng::HarnessOptions options;
  options.dataDir = dir;
  eng::Harness h(options);
  StartNewRun();
  RunStartUpStep();
  SaveData& r = *SaveData::Instance;
  const bool keptAside = fs::exists(KVR_SaveLoad::GetCorruptPath()) || fs::exists(KVR_SaveLoad::GetModifiedPath());
  int found = keptAside ? -1 : r.Coins;
  if (write(report, &found, sizeof found) != sizeof found) _exit(4);
  while (saves) {
    ++r.Coins;
    r.VehicleLevel = 1 + r.Coins % 7;  // the text changes length now and then
    r.players.resize(static_cast<size_t>(r.Coins % 3), {"Jeep", r.Coins % 2 == 0});
    if (!KVR_SaveLoad::SaveProgress() || !eng::BackgroundWriter::Flush()) _exit(5);
    if (write(report, &r.Coins, sizeof r.Coins) != sizeof r.Coins) _exit(4);
  }
  _exit(0);
}

struct Copy {
  pid_t pid = -1;
  int report = -1;
};

Copy Start(const std::string& dir, bool saves) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunCopy(dir, fds[1], saves);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

/// The next report of a copy, or nullopt once it is gone.
std::optional<int> NextReport(const Copy& c) {
  int v = 0;
  ssize_t n = read(c.report, &v, sizeof v);
  if (n != sizeof v) return std::nullopt;
  return v;
}

class KillTrials : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registered before the copies are forked, so each starts at once; no thread runs yet.
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
  }
  KillTrials() {
    std::random_device rd;
    dir = (fs::temp_directory_path() / ("kill-trials-" + std::to_string(rd()) + std::to_string(rd()))).string();
  }
  ~KillTrials() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  /// What a fresh launch finds (-1: the file was not a valid record), in a copy of its own.
  int CoinsFoundAtLaunch() {
    Copy c = Start(dir, false);
    std::optional<int> found = NextReport(c);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.report);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checking launch failed: " << status;
    return found.value_or(-2);
  }
  int TemporaryFiles() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      if (eng::DataFolder::IsTemporaryName(entry.path().filename().string())) ++n;
    return n;
  }
  std::string dir;
};

TEST_F(KillTrials, AKilledSaveLeavesTheOldOrTheNewRecordNeverAnOlderOne) {
  std::mt19937 rng(27);
  int saved = 0;  // coins of the last record a copy reported on disk
  int killedMidWrite = 0;
  for (int trial = 0; trial < 100; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Copy c = Start(dir, true);
    std::optional<int> found = NextReport(c);
    ASSERT_TRUE(found) << "the copy did not start";
    ASSERT_EQ(*found, saved) << "the launch did not find the last record saved";
    // Once it is saving, let it go on for a random moment, from none to a few dozen writes.
    std::optional<int> first = NextReport(c);
    ASSERT_TRUE(first) << "the copy did not save";
    saved = *first;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended by itself: " << status;
    while (std::optional<int> r = NextReport(c)) saved = *r;
    close(c.report);
    killedMidWrite += TemporaryFiles() > 0;
    ASSERT_LE(TemporaryFiles(), 1) << "temporary files pile up";

    const int now = CoinsFoundAtLaunch();
    ASSERT_TRUE(now == saved || now == saved + 1) << "found " << now << " after the copy reported " << saved;
    saved = now;  // a write that made it to disk unreported is the record from here on
    EXPECT_EQ(TemporaryFiles(), 0) << "the launch left the killed write's temporary file";
  }
  RecordProperty("killedMidWrite", killedMidWrite);
}

}  // namespace
}  // namespace game::test
