// The running application: data and assets folders, platform kind, links, quitting, frame rate.
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class RuntimePlatform { Desktop, Android };

class Application {
 public:
  /// Folder of the save file and preferences, always absolute: --data-dir, else
  /// $GAME_DATA_DIR, else $XDG_DATA_HOME/<game>/ (when absolute), else
  /// <home>/.local/share/<game>/ with the home from $HOME or the password database.
  /// Empty when there is no home to put it in.
  static const std::string& persistentDataPath();
  /// For the default folder under the home: the home, which must exist before the game
  /// makes its folders there. Empty otherwise.
  static const std::string& persistentDataPathAnchor();
  /// Sets the folder (a relative path is taken from the current folder).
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
  /// Links handed over that no browser took (the opener failed later), oldest first; each
  /// is reported once.
  static std::vector<std::string> TakeFailedLinks();
  /// Headless runs: whether a link counts as opened (true) or as finding no browser.
  static void SetHeadlessBrowser(bool opens);
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Headless runs never start outside programs (links are only logged).
  static bool headless();
  static void SetHeadless(bool headless);
  /// Whether what only shows on screen is simulated (particles). A run that draws does; the
  /// headless harness does only when asked (HarnessOptions::simulateEffects).
  static bool effectsSimulated();
  static void SetEffectsSimulated(bool simulated);
};

}  // namespace eng
