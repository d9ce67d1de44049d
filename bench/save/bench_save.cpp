// What saving the progress record costs.
//
//  save_cpu_vs_raw_write: the processor time of a save's work (the text a save makes at the
//    frame's end, with its hash, and the writer's temporary file, sync, rename and folder
//    sync) against writing the same bytes with the same steps by hand, both on a memory file
//    system (/dev/shm, or $BENCH_SAVE_DIR), so the disk's latency does not hide the code's own
//    work. Goal 1.3. The same save handed to the writer thread and waited for is printed too:
//    the waking of the thread is the difference.
//  save_frame_ms: the main thread's time for a frame of a small scene whose component picks
//    up a coin and saves, on the real disk (the temporary folder, or $BENCH_SAVE_DISK_DIR):
//    the median over frames that each save a changed record. Goal 0.2 ms.
//
// Both sides of the ratio run in the same process, alternating, medians over rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/RegisterGame.h"
#include "game/core/KVR_SaveLoad.h"
#include "kits/RegisterKits.h"

namespace {

namespace fs = std::filesystem;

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

/// The same steps as the save's durable replace, done by hand on ready bytes.
bool RawAtomicWrite(const std::string& folder, const std::string& path, const std::string& text) {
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
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return ok;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string FreshFolder(const fs::path& parent) {
  std::random_device rd;
  fs::path p = parent / ("bench-save-" + std::to_string(rd()));
  fs::create_directories(p);
  return p.string();
}

void SaveCpuVsRawWrite(const std::string& folder) {
  eng::Application::SetPersistentDataPath(folder);
  MakeRecord();
  const std::string savePath = game::KVR_SaveLoad::GetSavePath();
  const std::string rawPath = folder + "/RawWrite.json";
  // A save's work: the text the save asks for at the frame's end and the writer's durable
  // write of it, on this thread.
  auto save = [&] {
    game::SaveData::Instance->Coins += 1;  // a real change each time
    eng::File::WriteAllTextAtomic(savePath, game::KVR_SaveLoad::FileText(*game::SaveData::Instance));
  };
  // The same through the game's call and the writer thread, waited for each time.
  auto handedOver = [] {
    game::SaveData::Instance->Coins += 1;
    game::KVR_SaveLoad::SaveProgress();
    game::KVR_SaveLoad::FinishSaving();
  };
  const std::string bytes = game::KVR_SaveLoad::FileText(*game::SaveData::Instance);
  auto raw = [&] { RawAtomicWrite(folder, rawPath, bytes); };
  constexpr int kRounds = 9, kPerRound = 400;
  for (int w = 0; w < 50; ++w) save(), raw(), handedOver();  // warm the caches, the file system, the thread
  auto cpuPerCall = [](const auto& fn) {
    double c0 = ProcessCpuSeconds();
    for (int i = 0; i < kPerRound; ++i) fn();
    return (ProcessCpuSeconds() - c0) / kPerRound;
  };
  std::vector<double> saveCpu, rawCpu, handedCpu, text;
  for (int round = 0; round < kRounds; ++round) {
    saveCpu.push_back(cpuPerCall(save));
    rawCpu.push_back(cpuPerCall(raw));
    handedCpu.push_back(cpuPerCall(handedOver));
    text.push_back(cpuPerCall([] { benchmark::DoNotOptimize(game::KVR_SaveLoad::FileText(*game::SaveData::Instance)); }));
  }
  std::printf("# memory file system %s; record of %zu bytes (20 vehicles, 7 reward days)\n", folder.c_str(),
              bytes.size());
  std::printf("# processor time: save %.1f us (its text and hash %.1f us), raw write %.1f us; "
              "through the writer thread, waited for each time, %.1f us\n",
              bench::Median(saveCpu) * 1e6, bench::Median(text) * 1e6, bench::Median(rawCpu) * 1e6,
              bench::Median(handedCpu) * 1e6);
  bench::PrintRatio("save_cpu_vs_raw_write", bench::Median(saveCpu) / bench::Median(rawCpu), "<=", 1.3);
}

/// Picks up a coin and saves, every frame.
class CoinSaver : public eng::Component {
 public:
  void Update() override {
    game::SaveData::Instance->Coins += 1;
    game::KVR_SaveLoad::SaveProgress();
  }
};

void SaveFrameMs(const std::string& folder) {
  eng::HarnessOptions options;
  options.dataDir = folder;
  options.waitForWriter = false;  // the game's own pace: the frame never waits for the disk
  eng::Harness h(options);
  eng::RegisterComponent<CoinSaver>("CoinSaver");
  MakeRecord();
  for (int i = 0; i < 30; ++i) eng::GameObject::Create("Prop " + std::to_string(i));
  eng::GameObject::Create("Coin")->AddComponent<CoinSaver>();
  auto& clock = static_cast<eng::VirtualClock&>(h.engine().clock());
  h.Step(10);
  const eng::BackgroundWriter::Counts before = eng::BackgroundWriter::counts();
  std::vector<double> frames;
  for (int i = 0; i < 3000; ++i) {
    clock.Advance(eng::Harness::kFrame);
    double t0 = WallSeconds();
    h.engine().Frame();
    frames.push_back(WallSeconds() - t0);
  }
  game::KVR_SaveLoad::FinishSaving();
  const eng::BackgroundWriter::Counts after = eng::BackgroundWriter::counts();
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("# disk folder %s: 3000 frames each saving, %d writes reached the disk meanwhile; p99 %.3f ms, worst %.3f ms\n",
              folder.c_str(), after.written - before.written, sorted[sorted.size() * 99 / 100] * 1e3,
              sorted.back() * 1e3);
  bench::PrintRatio("save_frame_ms", bench::Median(frames) * 1e3, "<=", 0.2);
}

}  // namespace

int main() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();

  const char* memDir = std::getenv("BENCH_SAVE_DIR");
  const bool ownMem = !(memDir && *memDir);
  const std::string mem = ownMem ? FreshFolder(fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path())
                                 : std::string(memDir);
  {
    eng::Harness h(eng::HarnessOptions{.dataDir = mem});
    SaveCpuVsRawWrite(mem);
  }
  if (ownMem) fs::remove_all(mem);

  const char* diskDir = std::getenv("BENCH_SAVE_DISK_DIR");
  const bool ownDisk = !(diskDir && *diskDir);
  const std::string disk = ownDisk ? FreshFolder(fs::temp_directory_path()) : std::string(diskDir);
  SaveFrameMs(disk);
  if (ownDisk) fs::remove_all(disk);
  return 0;
}
