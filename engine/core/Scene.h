// A loaded scene (one screen), the build list and scene loading by name or index.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Coroutine.h"

namespace eng {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  /// Orientation the screen takes when this scene starts (scene files may set it).
  std::optional<ScreenOrientation> orientation;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneLoader;
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  /// Takes or gives up ownership of an object in constant time (the object keeps its place
  /// in `owned_`; the last one fills a freed place).
  void Own(std::unique_ptr<GameObject> go);
  std::unique_ptr<GameObject> Disown(GameObject* go);
  std::string name_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
  std::vector<std::unique_ptr<GameObject>> owned_;
};

/// Progress of an asynchronous scene load; progress stops at 0.9 until activation is allowed.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  int sceneIndex = -1;
  int framesLoading = 0;
};

/// One entry of the build list: a scene file under assets/scenes, or a builder in code.
struct SceneEntry {
  std::string name;
  std::string file;                            // e.g. "MainMenu.json"; empty with a builder
  std::function<bool(Scene&)> builder;         // fills the scene; false = failed
};

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneEntry> scenes);
  static void AddToBuildList(SceneEntry scene);
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);
  static std::string NameOf(int buildIndex);

  /// Loads at the end of the frame; an unknown scene is a logged error and nothing changes.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();

  /// Called after a scene was loaded and its objects woke up (the game runs its start-up
  /// step, the engine layers reset per-scene state).
  static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  static void RemoveSceneLoadedListener(int id);
};

}  // namespace eng
