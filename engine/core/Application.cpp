#include "engine/core/Application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>
#include <filesystem>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

extern char** environ;

namespace eng {
namespace fs = std::filesystem;

namespace {
constexpr const char* kGameFolder = "drivinggame";

struct AppState {
  std::string dataPath;
  std::string dataPathAnchor;
  std::string assetsPath;
  RuntimePlatform platform = RuntimePlatform::Desktop;
  bool quit = false;
  int targetFrameRate = -1;
  bool headless = false;
  bool headlessBrowser = true;
  bool effectsSimulated = true;
  std::string lastUrl;
  // Links the desktop's opener could not show, handed over from its waiting threads.
  std::mutex failedMutex;
  std::vector<std::string> failedLinks;
};

AppState& App() {
  static AppState s;
  return s;
}

/// The user's home: $HOME, else the password database; never the current folder.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit, so 16384 bytes are used then. The strings in
  // entry point into this buffer, so the result is copied out before it goes.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return std::string();
}

// Also folds "." and ".." by text alone, without following symlinks: "a/../save" in /home/u
// becomes /home/u/save. Empty stays empty, because an empty path means "not set" to the callers.
std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

/// The default data folder and, for one under the user's home, the home (which must exist:
/// the game makes its own folders, never a home).
std::pair<std::string, std::string> DefaultDataPath() {
  // Used as the whole data folder, without kGameFolder added, and with no anchor.
  if (const char* env = std::getenv("GAME_DATA_DIR"); env && *env) return {Absolute(env), ""};
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return {File::Join(Absolute(xdg), kGameFolder), ""};
  std::string home = HomeFolder();
  if (home.empty()) return {"", ""};
  home = Absolute(home);
  return {File::Join(File::Join(home, ".local/share"), kGameFolder), home};
}

/// Where the assets are: GAME_ASSETS_DIR; else the installed ones beside the binary
/// (<prefix>/bin/.. /share/<game>/assets); else, for a binary still inside the build folder
/// it was built in, the source tree's. A copied binary never reads a build folder's assets:
/// it gets the installed place, and the start-up error names it.
std::string DefaultAssetsPath() {
  if (const char* env = std::getenv("GAME_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  fs::path installed = exe.parent_path().parent_path() / "share" / kGameFolder / "assets";
  if (fs::exists(installed / "scenes", ec)) return installed.string();
#if defined(GAME_ASSETS_DIR) && defined(GAME_BUILD_DIR)
  const std::string build = fs::path(GAME_BUILD_DIR).lexically_normal().string();
  const std::string at = exe.lexically_normal().string();
  if (at.size() > build.size() && at.compare(0, build.size(), build) == 0 && at[build.size()] == '/')
    return GAME_ASSETS_DIR;
#endif
  return installed.string();
}
}  // namespace

const std::string& Application::persistentDataPath() {
  AppState& s = App();
  // Empty doubles as "not worked out yet", so when no home is found the lookup runs again on each
  // call.
  if (s.dataPath.empty()) std::tie(s.dataPath, s.dataPathAnchor) = DefaultDataPath();
  return s.dataPath;
}

const std::string& Application::persistentDataPathAnchor() {
  // Called for its side effect: the anchor is filled in together with the path.
  persistentDataPath();
  return App().dataPathAnchor;
}

void Application::SetPersistentDataPath(const std::string& path) {
  // An empty path brings the default back, since the next read works it out again.
  App().dataPath = Absolute(path);
  App().dataPathAnchor.clear();
  // Comes after the new path is stored, so that a reload asking for the folder gets the new one.
  PlayerPrefs::Reload();
}

const std::string& Application::assetsPath() {
  AppState& s = App();
  if (s.assetsPath.empty()) s.assetsPath = DefaultAssetsPath();
  return s.assetsPath;
}

// Stored as given, so a relative path keeps depending on the current folder.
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
void Application::SetHeadless(bool h) {
  App().headless = h;
  App().headlessBrowser = true;  // a new headless run opens its links
}
bool Application::effectsSimulated() { return App().effectsSimulated; }
void Application::SetEffectsSimulated(bool simulated) { App().effectsSimulated = simulated; }
const std::string& Application::lastOpenedURL() { return App().lastUrl; }

bool Application::OpenURL(const std::string& url) {
  auto startsWith = [&](const char* p) { return url.rfind(p, 0) == 0; };
  bool schemeOk = startsWith("https://") || startsWith("http://");
  bool clean = !url.empty() && url.size() < 2048;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) clean = false;
  if (!schemeOk || !clean) {
    Debug::LogWarning("Refusing to open link '" + url + "': only http and https links are opened");
    return false;
  }
  App().lastUrl = url;
  Debug::Log("Opening link: " + url);
  if (App().headless) {
    if (App().headlessBrowser) return true;
    Debug::LogWarning("No browser opened " + url);
    return false;
  }
  // Hand the link to the desktop's opener directly: no shell ever sees it.
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Debug::LogWarning("Could not start xdg-open for " + url);
    return false;
  }
  // The opener exits with a failure when no browser takes the link (none installed, no
  // desktop session): the game hears of it through TakeFailedLinks.
  std::thread([pid, url] {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    std::lock_guard lock(App().failedMutex);
    App().failedLinks.push_back(url);
  }).detach();
  return true;
}

std::vector<std::string> Application::TakeFailedLinks() {
  std::lock_guard lock(App().failedMutex);
  return std::exchange(App().failedLinks, {});
}

void Application::SetHeadlessBrowser(bool opens) { App().headlessBrowser = opens; }

}  // namespace eng
