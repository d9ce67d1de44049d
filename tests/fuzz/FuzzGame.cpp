/*
 * Builds a single game harness per process and makes it behave like many separate launches, so
 * that each fuzz input starts from a known state. A target may first swap the assets folder for a
 * scratch copy; the first call to Game then fixes that path for the engine and creates the data
 * folder. FreshLaunch empties that folder and goes on into Relaunch, which resets what is held in
 * memory and reads the files again. StartScene then plays a screen on the result.
 */
#include "FuzzGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/BuildList.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneLoader.h"
#include "game/RegisterGame.h"
#include "game/core/StartUp.h"
#include "game/services/Services.h"
#include "kits/RegisterKits.h"
#include "kits/ads/IAdService.h"

namespace fuzz {
namespace fs = std::filesystem;
namespace {

std::string& Assets() {
  static std::string path = GAME_ASSETS_DIR;
  return path;
}

/// A folder of links to everything in `from`, with the folders on the way to each of
/// `files` (paths below it) made as folders of their own.
void Mirror(const fs::path& from, const fs::path& to, const std::vector<std::string>& files) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    // Paths still to be handled inside this entry: for the entry "levels",
    // "levels/parkingjam/levels.json" leaves "parkingjam/levels.json". The slash in the test keeps
    // an entry "level" from matching.
    std::vector<std::string> below;
    bool replaced = false;
    for (const std::string& f : files) {
      if (f == name) replaced = true;
      else if (f.rfind(name + "/", 0) == 0) below.push_back(f.substr(name.size() + 1));
    }
    // No link is made for a replaceable file, since writing through one would change the shipped
    // asset.
    if (replaced) continue;
    if (!below.empty() && entry.is_directory()) Mirror(entry.path(), to / name, below);
    else fs::create_symlink(entry.path(), to / name);
  }
}

}  // namespace

/// Removes a scratch folder when the run ends.
static void RemoveAtExit(const std::string& path) {
  static std::vector<std::string>* folders = [] {
    static std::vector<std::string> list;
    // Registered once, after the list is built, so at exit it runs before the list is destroyed.
    std::atexit([] {
      std::error_code ec;
      // remove_all deletes the links themselves and leaves the shipped files they point to.
      for (const std::string& f : list) fs::remove_all(f, ec);
    });
    return &list;
  }();
  folders->push_back(path);
}

void ReplaceableAssets(const std::vector<std::string>& files) {
  char pattern[] = "/tmp/fuzz-assets-XXXXXX";
  if (!::mkdtemp(pattern)) Fail("no scratch folder for the assets");
  RemoveAtExit(pattern);
  Mirror(GAME_ASSETS_DIR, pattern, files);
  for (const std::string& f : files) {
    // Mirror only makes folders the shipped assets have, so a new path needs its own. A file with
    // no shipped version starts out absent.
    fs::create_directories(fs::path(pattern) / fs::path(f).parent_path());
    std::error_code ec;
    fs::copy_file(fs::path(GAME_ASSETS_DIR) / f, fs::path(pattern) / f, ec);  // the shipped one, if any
  }
  Assets() = pattern;
}

std::string AssetPath(const std::string& file) { return Assets() + "/" + file; }

eng::Harness& Game() {
  static std::unique_ptr<eng::Harness> harness = [] {
    eng::Application::SetAssetsPath(Assets());
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    game::RegisterGameTypes();
    char pattern[] = "/tmp/fuzz-data-XXXXXX";
    if (!::mkdtemp(pattern)) Fail("no data folder");
    RemoveAtExit(pattern);
    eng::HarnessOptions options;
    options.dataDir = pattern;
    std::string error;
    if (!eng::ReadBuildList(eng::BuildListPath(), options.scenes, error)) Fail(error);
    auto h = std::make_unique<eng::Harness>(options);
    game::InstallLocalAnalytics(/*disabled=*/true);
    return h;
  }();
  return *harness;
}

void Relaunch() {
  eng::Harness& h = Game();
  // Writes still queued must reach the disk before the preferences and settings are read again
  // below.
  eng::BackgroundWriter::Flush();
  h.ClearLog();
  h.SetFocus(false);  // lets go of what an input held
  h.SetFocus(true);
  game::StartNewRun();
  eng::PlayerPrefs::Reload();
  kits::AdService::Remove();
  game::InstallHouseAds();  // reads the data folder's settings, as at a launch
}

void FreshLaunch() {
  eng::Harness& h = Game();
  // A write still queued could otherwise land after the clearing and bring an old file back.
  eng::BackgroundWriter::Flush();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(h.dataDir(), ec)) {
    fs::remove_all(entry.path(), ec);
    eng::BackgroundWriter::Forget(entry.path().string());  // a text it wrote there before is new again
  }
  Relaunch();
}

// Returns false only when the scene does not load. The start-up step runs on every call, also when
// a target starts two scenes in a row.
bool StartScene(const std::string& name, int frames) {
  eng::Harness& h = Game();
  game::RunStartUpStep();
  if (kits::IAdService* ads = kits::AdService::Instance()) {
    ads->Initialize(true);
    ads->PreloadInterstitial();
    ads->PreloadRewardedVideo();
  }
  if (!h.LoadScene(name)) return false;
  h.Step(frames);
  return true;
}

std::string DataFile(const std::string& name) { return Game().dataDir() + "/" + name; }

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::BackgroundWriter::Forget(path);
}

// A missing file reads as an empty string, just like an empty one; CountDataFiles can tell whether
// one exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int CountDataFiles(const std::string& part) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Game().dataDir(), ec))
    if (entry.path().filename().string().find(part) != std::string::npos) ++n;
  return n;
}

void Fail(const std::string& what) {
  for (const eng::LogLine& line : Game().log()) std::fprintf(stderr, "log: %s\n", line.text.c_str());
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  // abort runs no exit handlers, so the scratch folders of a failed run stay in /tmp.
  std::abort();
}

// The first byte picks the kind: half of its values give a fixed edge value, an eighth a number
// from -128 to 127, the rest four more bytes, high byte first. Bytes 5, 0, 0, 1, 0 give 256. Once
// the input is used up Byte returns 0, so every further call gives the smallest int.
int Bytes::Int() {
  switch (Byte() % 8) {
    case 0: return std::numeric_limits<int>::min();
    case 1: return std::numeric_limits<int>::max();
    case 2: return 0;
    case 3: return -1;
    case 4: return static_cast<int8_t>(Byte());
    default: {
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
      return static_cast<int>(v);
    }
  }
}

}  // namespace fuzz
