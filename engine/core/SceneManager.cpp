// Scene loading: the build list, building a scene from its file or builder, swapping it in at
// the end of a frame (asynchronous loads take a few frames), and the SceneManager facade.
#include <algorithm>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"

namespace eng {

// Only notes the request. One with an operation joins the asynchronous list; a plain one
// overwrites the pending index, so the last of several calls wins, and lets go of the operation
// tied to an earlier one.
void Engine::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  if (op) {
    op->sceneIndex = buildIndex;
    asyncLoads_.push_back(std::move(op));
    return;
  }
  pendingLoad_ = buildIndex;
  pendingOp_.reset();
}

// Each call counts as one frame for the operations still waiting.
void Engine::AdvanceAsyncLoads() {
  for (auto& op : asyncLoads_) {
    if (op->done_) continue;
    // Loading takes a few frames so screens can show their progress bar.
    op->framesLoading++;
    // Gives 0.3, then 0.6, then 0.9 from the third call on, where it stays while activation is not
    // allowed.
    op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading));
    if (op->progress_ >= 0.9f && op->allowSceneActivation && pendingLoad_ < 0) {
      // A negative `pendingLoad_` means that no load is waiting. Setting it here holds back the
      // operations further down the list, so one scene is chosen at a time.
      pendingLoad_ = op->sceneIndex;
      pendingOp_ = op;
    }
  }
  // The chosen operation leaves the list and is kept by `pendingOp_` from then on. Erasing waits
  // until the loop is over, since it would upset the iteration.
  std::erase_if(asyncLoads_, [this](const std::shared_ptr<AsyncOperation>& op) {
    return op->done_ || op == pendingOp_;
  });
}

// Builds the scene apart from the active one and sets `out` only on success. A file that fails is
// logged here; a builder that returns false is not.
bool Engine::BuildScene(int buildIndex, std::unique_ptr<Scene>& out) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list");
    return false;
  }
  const SceneEntry& entry = buildList_[buildIndex];
  auto scene = std::make_unique<Scene>();
  // Name and index are set before the builder runs, so it can read them from the scene.
  scene->name_ = entry.name;
  scene->buildIndex_ = buildIndex;
  scene->loaded_ = false;
  bool ok;
  if (entry.builder) {
    ok = entry.builder(*scene);
  } else {
    std::string error;
    ok = SceneLoader::LoadSceneFile(entry.file, *scene, &error);
    if (!ok) Debug::LogError("Scene '" + entry.name + "' could not be loaded: " + error);
  }
  if (!ok) {
    // Nothing of the half-built scene ever woke up; drop it quietly.
    scene->roots_.clear();
    scene->owned_.clear();
    return false;
  }
  out = std::move(scene);
  return true;
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == active_) RunHooks(FramePhase::SceneUnloading);
  // Destroying one root can run callbacks that change the root list, so a copy made of handles is
  // walked and each is tested before use.
  std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (auto& r : roots)
    if (r) DestroyObjectTree(r.Get(), true);
  // Objects a callback created meanwhile go too: the whole scene is dropped.
  scene.roots_.clear();
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.swap(scene.owned_);
  // Objects a callback made during the unload may still run: the kept lists let them go.
  for (auto& list : tracked_)
    std::erase_if(list, [&scene](Component* c) { return c->gameObject().scene_ == &scene; });
  // The objects are freed one after another, so the links to children are cut first and no
  // transform is left holding a child that is already gone.
  for (auto& o : owned) o->transform_->children_.clear();
  // Freed only now because the filter above still asks each tracked component for its object.
  owned.clear();
  CompactRoutines();
  // What the screen saved (its last frame, its OnDestroy) is on disk before the next one.
  if (&scene == active_) BackgroundWriter::Flush();
}

// The order matters: the scene becomes the active one, the screen turns, the objects wake, and
// then the listeners and hooks run and find them awake.
void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
  // This assignment frees the scene held before, so UnloadScene must already have run on it.
  activeOwned_ = std::move(scene);
  active_ = activeOwned_.get();
  active_->loaded_ = true;
  if (active_->orientation) Screen::SetOrientation(*active_->orientation);
  std::vector<Ref<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
  for (auto& r : roots)
    if (r) r->RefreshActive();
  // A listener may add or remove listeners, which can move the elements. So the list is walked by
  // index and the function copied before the call; one added meanwhile is called in the same pass.
  for (size_t i = 0; i < sceneLoaded_.size(); ++i) {
    auto fn = sceneLoaded_[i].second;
    fn(*active_);
  }
  RunHooks(FramePhase::SceneLoaded);
}

// The new scene is built before the old one is unloaded, so a failed load leaves the current scene
// as it was.
bool Engine::LoadSceneNow(int buildIndex) {
  std::unique_ptr<Scene> next;
  if (!BuildScene(buildIndex, next)) return false;
  UnloadScene(*active_);
  ActivateScene(std::move(next));
  return true;
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
  // Ids count upwards, so the id of a removed listener is not given out again.
  int id = nextListenerId_++;
  sceneLoaded_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
}

// --- SceneManager facade -----------------------------------------------------

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { Engine::Instance().buildList() = std::move(scenes); }
void SceneManager::AddToBuildList(SceneEntry scene) { Engine::Instance().buildList().push_back(std::move(scene)); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Engine::Instance().buildList().size()); }

// The first entry with the name wins. The -1 for an unknown name is turned into a logged error by
// CheckIndex.
int SceneManager::BuildIndexOf(const std::string& name) {
  auto& list = Engine::Instance().buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

// An index outside the list gives an empty string and logs nothing.
std::string SceneManager::NameOf(int buildIndex) {
  auto& list = Engine::Instance().buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex].name;
}

namespace {
// `what` serves the message only: the scene's name, or "#7" for a load by index.
bool CheckIndex(int index, const std::string& what) {
  if (index >= 0 && index < SceneManager::sceneCountInBuildSettings()) return true;
  Debug::LogError("Scene '" + what + "' couldn't be loaded because it has not been added to the build list");
  return false;
}
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (CheckIndex(index, name)) Engine::Instance().RequestSceneLoad(index, nullptr);
}

void SceneManager::LoadScene(int buildIndex) {
  if (CheckIndex(buildIndex, "#" + std::to_string(buildIndex)))
    Engine::Instance().RequestSceneLoad(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  // An unknown scene gives a null pointer, so callers have to test the result before asking for
  // its progress.
  if (!CheckIndex(index, name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  Engine::Instance().RequestSceneLoad(index, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!CheckIndex(buildIndex, "#" + std::to_string(buildIndex))) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  Engine::Instance().RequestSceneLoad(buildIndex, op);
  return op;
}

Scene& SceneManager::GetActiveScene() { return Engine::Instance().activeScene(); }

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> l) {
  return Engine::Instance().AddSceneLoadedListener(std::move(l));
}
void SceneManager::RemoveSceneLoadedListener(int id) { Engine::Instance().RemoveSceneLoadedListener(id); }


}  // namespace eng
