/*
 * Moves the game between scenes. A change to a named scene checks the build list first, so a
 * refusal leaves time scale, audio and covers untouched; then the shared leaving step runs and the
 * scene loads at once, after a turn, or in the background. Reloading skips that check because it
 * loads the scene already active. SceneChanger turns a button's text into a Scenes value and joins
 * the same path.
 */
#include "game/core/SceneChange.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "game/core/Effects.h"

namespace game {
namespace {

/// What every change does first: the next screen starts running and audible, whatever
/// pause this one was in, and the cover comes up.
void Leave(const SceneChangeOptions& options) {
  // Must come before the turn routine starts: its waits use scaled time and would not finish at a
  // scale of 0.
  eng::Time::SetTimeScale(1);
  fx::PauseAllAudio(false);
  fx::Show(options.loadingScreen);
  fx::Show(options.cover);
}

// Takes the name by value, since the coroutine outlives the caller's temporary string.
eng::Coroutine TurnThenLoad(std::string scene) {
  co_await eng::WaitForSeconds(0.05f);
  eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  co_await eng::WaitForSeconds(0.5f);
  eng::SceneManager::LoadScene(scene);
}

std::string Who(const eng::Component& from) {
  const std::string& name = from.gameObject().name();
  return name.empty() ? std::string("a screen") : "'" + name + "'";
}

}  // namespace

bool SceneInBuild(Scenes scene, const std::string& who) {
  // A negative index means the build list lacks the scene.
  if (eng::SceneManager::BuildIndexOf(ScenesName(scene)) >= 0) return true;
  eng::Debug::LogWarning(who + ": the scene '" + ScenesName(scene) + "' is not in this build; staying here");
  return false;
}

bool ChangeScene(eng::Component& from, Scenes scene, const SceneChangeOptions& options) {
  if (!SceneInBuild(scene, Who(from))) return false;
  Leave(options);
  // True is returned while the turn is still pending, so here it means the change was accepted,
  // not that the scene has loaded.
  if (options.turnToLandscape) from.StartCoroutine(TurnThenLoad(ScenesName(scene)));
  else eng::SceneManager::LoadScene(ScenesName(scene));
  return true;
}

std::shared_ptr<eng::AsyncOperation> ChangeSceneAsync(eng::Component& from, Scenes scene,
                                                      const SceneChangeOptions& options) {
  if (!SceneInBuild(scene, Who(from))) return nullptr;
  Leave(options);
  return eng::SceneManager::LoadSceneAsync(ScenesName(scene));
}

void ReloadScene(const SceneChangeOptions& options) {
  Leave(options);
  eng::SceneManager::LoadScene(eng::SceneManager::GetActiveScene().buildIndex());
}

bool GoToLevelSelection(eng::Component& from, const SceneChangeOptions& options) {
  return ChangeScene(from, Scenes::LevelSelection, options);
}

std::optional<Scenes> SceneNamed(const std::string& name) {
  // Fills the name list first, so the lookup does not depend on RegisterCoreTypes having run.
  // Names must match exactly, including case.
  RegisterScenesEnum();
  for (const auto& [n, v] : eng::EnumNames<Scenes>::List())
    if (n == name) return static_cast<Scenes>(v);
  return std::nullopt;
}

// Resolves the references at the moment of the press; an unset one passes on as null.
SceneChangeOptions SceneChanger::Options() const {
  return {.loadingScreen = loadingScreen.Get(), .cover = cover.Get(), .turnToLandscape = turnToLandscape};
}

void SceneChanger::Load(std::string scene) {
  std::optional<Scenes> s = SceneNamed(scene);
  if (!s) {
    eng::Debug::LogWarning("SceneChanger " + Who(*this) + ": '" + scene + "' names no scene of the game; staying here");
    return;
  }
  ChangeScene(*this, *s, Options());
}

void SceneChanger::LevelSelection() { GoToLevelSelection(*this, Options()); }

void SceneChanger::Reflect(eng::TypeBuilder<SceneChanger>& t) {
  t.Field("loadingScreen", &SceneChanger::loadingScreen)
      .Field("cover", &SceneChanger::cover)
      .Field("turnToLandscape", &SceneChanger::turnToLandscape)
      .Method("Load", &SceneChanger::Load)
      .Method("LevelSelection", &SceneChanger::LevelSelection);
}

}  // namespace game
