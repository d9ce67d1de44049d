// Cost of saving the progress record against writing the same bytes with the same
// temporary-file, sync and rename steps directly in the same folder. Both sides run in the
// same process, alternating, and the figures are medians over rounds.
//
// Prints:  ratio save_vs_raw_write VALUE target <= 1.3
//          save_ms VALUE target < 1        (whole SaveProgress on the calling thread)
//          serialize_and_hash_us VALUE     (the part of a save that is not the disk)
// then runs the Google Benchmark cases (flags are passed on).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/RegisterGame.h"
#include "game/core/StartUp.h"
#include "kits/RegisterKits.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string g_folder;

void MakeRecord() {
  auto r = std::make_shared<game::SaveData>();
  r->VehicleLevel = 6;
  r->AnimalLevel = 4;
  r->ParkingJamLevels = 12;
  r->ModesNum = 3;
  r->Mode2 = r->Mode3 = true;
  r->Coins = 123456;
  for (int i = 0; i < 20; ++i) r->players.push_back({"Vehicle " + std::to_string(i + 1), i > 5});
  r->dailyRewardsData = std::make_shared<game::KVR_DailyRewardsSaveableData>();
  for (int d = 0; d < 7; ++d) r->dailyRewardsData->rewards.push_back({"Day " + std::to_string(d + 1), d < 3});
  r->dailyRewardsData->lastRewardClaimTime = "2026-12-20T18:04:11";
  game::SaveData::Instance = r;
}

/// The same steps as the save's atomic replace, done by hand on ready bytes.
bool RawAtomicWrite(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  int dir = ::open(g_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void Compare() {
  constexpr int kRounds = 9;
  constexpr int kPerRound = 25;
  const std::string rawPath = g_folder + "/RawWrite.json";
  game::KVR_SaveLoad::SaveProgress();
  const std::string bytes = game::KVR_SaveLoad::Serialize(*game::SaveData::Instance);

  std::vector<double> ratios, saveTimes, rawTimes;
  for (int w = 0; w < 5; ++w) {  // warm the caches and the file system
    game::KVR_SaveLoad::SaveProgress();
    RawAtomicWrite(rawPath, bytes);
  }
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> save, raw;
    for (int i = 0; i < kPerRound; ++i) {
      // Alternate which side goes first, so neither always follows the other's sync.
      for (int side = 0; side < 2; ++side) {
        bool doSave = (side == 0) == (i % 2 == 0);
        game::SaveData::Instance->Coins += 1;  // a real change each time
        auto t0 = Clock::now();
        bool ok = doSave ? game::KVR_SaveLoad::SaveProgress() : RawAtomicWrite(rawPath, bytes);
        auto t1 = Clock::now();
        if (!ok) std::fprintf(stderr, "write failed in %s\n", g_folder.c_str());
        (doSave ? save : raw).push_back(Seconds(t0, t1));
      }
    }
    double s = Median(save), r = Median(raw);
    saveTimes.push_back(s);
    rawTimes.push_back(r);
    ratios.push_back(s / r);
  }

  std::vector<double> cpu;
  for (int i = 0; i < 2000; ++i) {
    auto t0 = Clock::now();
    auto& rec = *game::SaveData::Instance;
    rec.hashOfSaveData = game::KVR_SaveLoad::HashGenerator(game::KVR_SaveLoad::Serialize(*game::KVR_SaveLoad::HashCopyOf(rec)));
    std::string text = game::KVR_SaveLoad::Serialize(rec);
    benchmark::DoNotOptimize(text);
    cpu.push_back(Seconds(t0, Clock::now()));
  }

  std::printf("record: 20 vehicles, 7 reward days, %zu bytes; folder %s\n", bytes.size(), g_folder.c_str());
  std::printf("rounds %d x %d alternating; medians: save %.3f ms, raw write %.3f ms\n", kRounds, kPerRound,
              Median(saveTimes) * 1e3, Median(rawTimes) * 1e3);
  std::printf("ratio save_vs_raw_write %.3f target <= 1.3\n", Median(ratios));
  std::printf("save_ms %.3f target < 1\n", Median(saveTimes) * 1e3);
  std::printf("serialize_and_hash_us %.1f\n", Median(cpu) * 1e6);
  std::fflush(stdout);
}

void BM_SaveProgress(benchmark::State& state) {
  for (auto _ : state) {
    game::SaveData::Instance->Coins += 1;
    benchmark::DoNotOptimize(game::KVR_SaveLoad::SaveProgress());
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_RawAtomicWrite(benchmark::State& state) {
  const std::string bytes = game::KVR_SaveLoad::Serialize(*game::SaveData::Instance);
  for (auto _ : state) benchmark::DoNotOptimize(RawAtomicWrite(g_folder + "/RawWrite.json", bytes));
}
BENCHMARK(BM_RawAtomicWrite)->Unit(benchmark::kMicrosecond);

void BM_SerializeAndHash(benchmark::State& state) {
  auto& rec = *game::SaveData::Instance;
  for (auto _ : state) {
    rec.hashOfSaveData = game::KVR_SaveLoad::HashGenerator(game::KVR_SaveLoad::Serialize(*game::KVR_SaveLoad::HashCopyOf(rec)));
    benchmark::DoNotOptimize(game::KVR_SaveLoad::Serialize(rec));
  }
}
BENCHMARK(BM_SerializeAndHash)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The folder: $BENCH_SAVE_DIR (to measure a particular disk), else a fresh temporary one.
  const char* dir = std::getenv("BENCH_SAVE_DIR");
  std::random_device rd;
  g_folder = dir && *dir ? std::string(dir) : (fs::temp_directory_path() / ("bench-save-" + std::to_string(rd()))).string();
  fs::create_directories(g_folder);
  eng::Application::SetPersistentDataPath(g_folder);
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
  MakeRecord();

  Compare();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!(dir && *dir)) fs::remove_all(g_folder);
  return 0;
}
