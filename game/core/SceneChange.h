// The one way the game leaves a screen for another: the time scale and the audio are put
// back, the loading cover comes up, a screen turned to portrait turns back when asked, and
// the scene loads by its name; a scene the build list lacks is logged and nothing changes.
// SceneChanger lets a button of a scene file bind to it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/Scenes.h"

namespace game {

/// How a screen is left.
struct SceneChangeOptions {
  /// Shown while the next scene loads (nothing when unset).
  eng::GameObject* loadingScreen = nullptr;
  /// A second cover shown with it (the puzzle's fade panel).
  eng::GameObject* cover = nullptr;
  /// The screen is in portrait: it turns to landscape first (0.05 s, the turn, 0.5 s of
  /// scaled time), then the scene loads.
  bool turnToLandscape = false;
};

/// The scene is in the build list; otherwise a warning names `who` and the scene.
bool SceneInBuild(Scenes scene, const std::string& who);

/// Leaves for `scene` at once (after the turn, when asked); the routine of the turn runs
/// on `from`. False, with nothing changed, when the scene is not in the build list.
bool ChangeScene(eng::Component& from, Scenes scene, const SceneChangeOptions& options = {});
/// The same with the scene loading in the background: the operation whose progress a
/// loading bar shows; none (nothing changed) when the scene is not in the build list.
std::shared_ptr<eng::AsyncOperation> ChangeSceneAsync(eng::Component& from, Scenes scene,
                                                      const SceneChangeOptions& options = {});
/// Plays the running scene again from its start (retry, the next puzzle level).
void ReloadScene(const SceneChangeOptions& options = {});
/// Back to the level selection, from any screen.
bool GoToLevelSelection(eng::Component& from, const SceneChangeOptions& options = {});

/// The scene value of a name of the Scenes enumeration ("MainMenu"); none for another.
std::optional<Scenes> SceneNamed(const std::string& name);

/// A button's way to another screen: bound in a scene file as
/// {"component": "SceneChanger", "method": "Load", "argument": "MainMenu"}.
class SceneChanger : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<SceneChanger>& t);
  eng::Ref<eng::GameObject> loadingScreen;
  eng::Ref<eng::GameObject> cover;
  bool turnToLandscape = false;

  /// Leaves for the scene of that Scenes name; a name the enumeration lacks is logged.
  void Load(std::string scene);
  void LevelSelection();

 private:
  SceneChangeOptions Options() const;
};

}  // namespace game
