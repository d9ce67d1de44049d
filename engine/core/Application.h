// The platform: data folder, whole-file text IO, preferences, links, quitting, platform kind,
// screen size and orientation, version and package id.
#pragma once

#include <optional>
#include <string>

namespace eng {

enum class RuntimePlatform { Desktop, Android };
enum class ScreenOrientation { LandscapeLeft, Portrait, LandscapeRight, PortraitUpsideDown, AutoRotation };

class Application {
 public:
  /// Folder of the save file and preferences: --data-dir, else $GAME_DATA_DIR,
  /// else $XDG_DATA_HOME/<game>/, else ~/.local/share/<game>/.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  /// Folder of the game's assets (scenes, prefabs, resources, fonts).
  static const std::string& assetsPath();
  static void SetAssetsPath(const std::string& path);
  static std::string version();
  static std::string identifier();
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }
  /// Opens an http or https link in the user's browser, never through a shell.
  /// Anything else is refused with a logged warning. Returns whether it was handed over.
  static bool OpenURL(const std::string& url);
  static const std::string& lastOpenedURL();
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Headless runs never start outside programs (links are only logged).
  static bool headless();
  static void SetHeadless(bool headless);
};

class Screen {
 public:
  static int width();
  static int height();
  /// Size of the landscape window; portrait swaps the sides.
  static void SetResolution(int width, int height);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o);
  static bool portrait();
};

/// Whole-file text read, write, existence and delete.
class File {
 public:
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  /// Plain write; on failure returns false and the reason.
  static bool WriteAllText(const std::string& path, const std::string& text, std::string* error = nullptr);
  /// Writes a temporary file beside `path`, syncs it, renames it over `path` and syncs the
  /// folder, so a crash leaves either the old or the new file, never a torn one.
  static bool WriteAllTextAtomic(const std::string& path, const std::string& text,
                                 std::string* error = nullptr);
  static bool Exists(const std::string& path);
  static bool Delete(const std::string& path, std::string* error = nullptr);
  static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
  static std::string Join(const std::string& folder, const std::string& name);
};

/// Integer preferences persisted in the data folder ("prefs.json").
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Forget the cached values (the data folder changed).
  static void Reload();
};

/// Uniform random numbers from one seedable generator.
class Random {
 public:
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  static float Range(float min, float max);
  static float value();
  static void InitState(unsigned seed);
};

/// Text assets under the assets' resources folder, loaded by path without extension.
class Resources {
 public:
  static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace eng
