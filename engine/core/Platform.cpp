// Application, Screen, File, PlayerPrefs, Random, Resources and the steady clock.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

extern char** environ;

namespace eng {
namespace fs = std::filesystem;

namespace {
constexpr const char* kGameFolder = "drivinggame";

struct AppState {
  std::string dataPath;
  std::string assetsPath;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool quit = false;
  int targetFrameRate = -1;
  bool headless = false;
  std::string lastUrl;
  int landscapeW = 1280, landscapeH = 720;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

AppState& App() {
  static AppState s;
  return s;
}

// GAME_DATA_DIR wins, then XDG_DATA_HOME, then HOME. A variable set to nothing counts as unset,
// and with none of them the path is ./.local/share/drivinggame.
std::string DefaultDataPath() {
  if (const char* env = std::getenv("GAME_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return File::Join(xdg, kGameFolder);
  const char* home = std::getenv("HOME");
  return File::Join(File::Join(home && *home ? home : ".", ".local/share"), kGameFolder);
}

std::string DefaultAssetsPath() {
  if (const char* env = std::getenv("GAME_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  // On Linux this link names the running program: /opt/game/bin/drive looks for
  // /opt/game/share/drivinggame/assets and accepts it only if it holds scenes.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share" / kGameFolder / "assets";
    if (fs::exists(installed / "scenes", ec)) return installed.string();
  }
#ifdef GAME_ASSETS_DIR
  return GAME_ASSETS_DIR;
#else
  return "assets";
#endif
}

bool SyncPath(const std::string& path, int flags, std::string* error) {
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // Read errno before close, which may change it.
  if (!ok && error) *error = std::strerror(errno);
  ::close(fd);
  return ok;
}
}  // namespace

// --- Application ---------------------------------------------------------------

const std::string& Application::persistentDataPath() {
  AppState& s = App();
  // An empty path means not chosen yet, so setting an empty one brings the default back on the
  // next call.
  if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
  return s.dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
  App().dataPath = path;
  // The preferences live in this folder, so the cached ones must be read again from the new place.
  PlayerPrefs::Reload();
}

const std::string& Application::assetsPath() {
  AppState& s = App();
  if (s.assetsPath.empty()) s.assetsPath = DefaultAssetsPath();
  return s.assetsPath;
}

void Application::SetAssetsPath(const std::string& path) { App().assetsPath = path; }

std::string Application::version() {
#ifdef GAME_VERSION
  return GAME_VERSION;
#else
  return "0.0.0";
#endif
}

std::string Application::identifier() {
#ifdef GAME_PACKAGE_ID
  return GAME_PACKAGE_ID;
#else
  return "com.studio.game";
#endif
}

RuntimePlatform Application::platform() { return App().platform; }
void Application::SetPlatform(RuntimePlatform p) { App().platform = p; }
void Application::Quit() { App().quit = true; }
bool Application::quitRequested() { return App().quit; }
void Application::ClearQuitRequest() { App().quit = false; }
int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }
bool Application::headless() { return App().headless; }
void Application::SetHeadless(bool h) { App().headless = h; }
const std::string& Application::lastOpenedURL() { return App().lastUrl; }

bool Application::OpenURL(const std::string& url) {
  auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
  bool schemeOk = startsWith("https://") || startsWith("http://");
  bool clean = !url.empty() && url.size() < 2048;
  // unsigned stops bytes from 0x80 up turning negative and failing the test, so only spaces,
  // control characters and DEL are refused.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) clean = false;
  if (!schemeOk || !clean) {
    Debug::LogWarning("Refusing to open link '" + url + "': only http and https links are opened");
    return false;
  }
  // Recorded before the headless check, so runs without a desktop can still read which link was
  // asked for; it also stays set if the start below fails.
  App().lastUrl = url;
  Debug::Log("Opening link: " + url);
  if (App().headless) return true;
  // Hand the link to the desktop's opener directly: no shell ever sees it.
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Debug::LogWarning("Could not start xdg-open for " + url);
    return false;
  }
  // Something must wait for the child or it stays a zombie; a detached thread does so without
  // blocking the game. pid is captured by value because this function may return first.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// --- Screen --------------------------------------------------------------------

int Screen::width() {
  AppState& s = App();
  return portrait() ? s.landscapeH : s.landscapeW;
}
int Screen::height() {
  AppState& s = App();
  return portrait() ? s.landscapeW : s.landscapeH;
}
void Screen::SetResolution(int w, int h) {
  // Stored as the landscape size; portrait swaps the two sides.
  App().landscapeW = std::max(w, h);
  App().landscapeH = std::min(w, h);
}
ScreenOrientation Screen::orientation() { return App().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { App().orientation = o; }
bool Screen::portrait() {
  auto o = App().orientation;
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// --- File ----------------------------------------------------------------------

std::string File::Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::optional<std::string> File::ReadAllText(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // bad() reports a failed read only; an empty file sets the fail flag on ss, not here, and gives
  // an empty string.
  if (in.bad()) {
    if (error) *error = "read error";
    return std::nullopt;
  }
  return ss.str();
}

bool File::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  // Opening empties the file at once, so a later failure loses the old text; use
  // WriteAllTextAtomic where that matters.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  out << text;
  out.flush();
  if (!out) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool File::WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error) {
  // Writes beside the target and renames over it, so readers see either the old text or the new
  // one, and a failure before the rename leaves the target untouched. The temporary name is fixed,
  // so two writers of one path must not overlap.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    // write may take only part of the data, or be interrupted by a signal before taking any, so
    // loop until nothing is left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string folder = fs::path(path).parent_path().string();
  // Syncing the folder makes the rename itself last through a crash. A failure is ignored because
  // the new file is already in place. A bare name such as prefs.json has no parent, so the current
  // folder is used.
  SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, nullptr);
  return true;
}

bool File::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool File::Delete(const std::string& path, std::string* error) {
  std::error_code ec;
  // remove returns false without an error for a missing file, so the result is false and error
  // stays as it was.
  bool ok = fs::remove(path, ec);
  if (ec && error) *error = ec.message();
  return ok && !ec;
}

bool File::Rename(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

bool File::CreateDirectories(const std::string& path, std::string* error) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

// --- PlayerPrefs -----------------------------------------------------------------

namespace {
struct PrefsState {
  bool loaded = false;
  std::map<std::string, int> values;
};
PrefsState& Prefs() {
  static PrefsState p;
  return p;
}
std::string PrefsPath() { return File::Join(Application::persistentDataPath(), "prefs.json"); }

void LoadPrefs() {
  PrefsState& p = Prefs();
  if (p.loaded) return;
  // Set before reading, so a missing or broken file is tried once and not on every call.
  p.loaded = true;
  p.values.clear();
  auto text = File::ReadAllText(PrefsPath());
  if (!text) return;
  try {
    Json j = Json::parse(*text);
    // Values that aren't whole numbers are skipped; SavePrefs writes only the map, so the next
    // save drops them.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.value().is_number_integer()) p.values[it.key()] = it.value().get<int>();
  } catch (const std::exception& e) {
    Debug::LogWarning("Preferences file " + PrefsPath() + " is unreadable and was ignored: " + e.what());
  }
}

void SavePrefs() {
  Json j = Json::object();
  for (auto& [k, v] : Prefs().values) j[k] = v;
  std::string err;
  // The result isn't checked because a missing folder makes the write below fail and log.
  File::CreateDirectories(Application::persistentDataPath());
  if (!File::WriteAllTextAtomic(PrefsPath(), j.dump(2), &err))
    Debug::LogError("Could not save preferences to " + PrefsPath() + ": " + err);
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
  LoadPrefs();
  auto& v = Prefs().values;
  auto it = v.find(key);
  return it == v.end() ? def : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  LoadPrefs();
  Prefs().values[key] = value;
  SavePrefs();
}

bool PlayerPrefs::HasKey(const std::string& key) {
  LoadPrefs();
  return Prefs().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  LoadPrefs();
  if (Prefs().values.erase(key)) SavePrefs();
}

void PlayerPrefs::DeleteAll() {
  LoadPrefs();
  Prefs().values.clear();
  SavePrefs();
}

void PlayerPrefs::Reload() { Prefs().loaded = false; }

// --- Random ----------------------------------------------------------------------

namespace {
std::mt19937& Rng() {
  static std::mt19937 rng(std::random_device{}());
  return rng;
}
}  // namespace

int Random::Range(int lo, int hi) {
  // hi is left out: Range(0, 3) gives 0, 1 or 2. An empty or reversed range gives lo, which also
  // keeps hi - 1 from dropping below lo.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(Rng());
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return lo + (hi - lo) * value();
}

// Divides by the generator's largest output, so both 0 and 1 can come up, and the float Range can
// return hi.
float Random::value() { return static_cast<float>(Rng()() / 4294967295.0); }
// Both Range functions and value share this generator, so a seed repeats the sequence only if the
// calls come in the same order.
void Random::InitState(unsigned seed) { Rng().seed(seed); }

// --- Resources -------------------------------------------------------------------

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string base = File::Join(File::Join(Application::assetsPath(), "resources"), path);
  // Endings are tried in this order and the first regular file wins: cars.xml is read ahead of
  // cars.json.
  for (const char* ext : {"", ".xml", ".txt", ".json"}) {
    std::string p = base + ext;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return File::ReadAllText(p);
  }
  return std::nullopt;
}

// --- Clock -----------------------------------------------------------------------

double SteadyClock::Now() {
  using namespace std::chrono;
  // The starting point is arbitrary, so only differences between two calls mean anything; changes
  // to the wall clock don't affect it.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace eng
