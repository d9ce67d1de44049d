#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"

namespace eng {
namespace {
Engine* g_engine = nullptr;
constexpr int kUpdate = 0, kFixed = 1, kLate = 2;
constexpr uint32_t kListBits[3] = {kCallsUpdate, kCallsFixedUpdate, kCallsLateUpdate};
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock, EngineSettings settings)
    : clock_(std::move(clock)), settings_(settings) {
  assert(!g_engine && "only one engine at a time");
  g_engine = this;
  time_.fixedDeltaTime = settings.fixedDeltaTime;
  time_.maximumDeltaTime = settings.maximumDeltaTime;
  time_.startReal = time_.lastReal = clock_->Now();
  Screen::SetResolution(settings.screenWidth, settings.screenHeight);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  activeOwned_ = std::make_unique<Scene>();
  activeOwned_->name_ = "Untitled";
  activeOwned_->loaded_ = true;
  active_ = activeOwned_.get();
  persistent_.name_ = "DontDestroyOnLoad";
  persistent_.loaded_ = true;
  templates_.name_ = "Templates";
  templates_.loaded_ = false;
  EngineModules::InstallAll(*this);
}

namespace {
struct ModuleEntry {
  std::string name;
  std::function<void(Engine&)> install, uninstall;
};
std::vector<ModuleEntry>& Modules() {
  static std::vector<ModuleEntry> m;
  return m;
}
}  // namespace

void EngineModules::Register(const std::string& name, std::function<void(Engine&)> install,
                             std::function<void(Engine&)> uninstall) {
  for (auto& m : Modules())
    if (m.name == name) return;
  Modules().push_back({name, std::move(install), std::move(uninstall)});
}

void EngineModules::InstallAll(Engine& e) {
  for (auto& m : Modules())
    if (m.install) m.install(e);
}

void EngineModules::UninstallAll(Engine& e) {
  for (auto it = Modules().rbegin(); it != Modules().rend(); ++it)
    if (it->uninstall) it->uninstall(e);
}

Engine::~Engine() {
  UnloadScene(*active_);
  UnloadScene(persistent_);
  UnloadScene(templates_);
  EngineModules::UninstallAll(*this);
  ForEachRoutine([](Routine& r) {
    if (r.handle) r.handle.destroy();
  });
  routines_.clear();
  fresh_.clear();
  g_engine = nullptr;
}

Engine& Engine::Instance() {
  assert(g_engine && "no engine running");
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

// Frame order (the contract game code relies on):
//  1. time: real delta from the clock; scaled delta = min(delta, maximum) x time scale
//  2. input latched from the feed; AfterInput hooks (UI hit testing)
//  3. fixed steps while 0.02 s of scaled time has accumulated (capped):
//       pending Starts, FixedUpdate, FixedStep hooks (physics step, then its callbacks)
//  4. pending Starts, Update; AfterUpdate hooks (animators, tweens)
//  5. delayed calls (Invoke), then routine resumption
//  6. LateUpdate; AfterLateUpdate hooks
//  7. Render hooks
//  8. end of frame: due delayed destroys, destroys, list compaction, pending scene load
void Engine::Frame() {
  double now = clock_->Now();
  time_.unscaledDeltaTime = static_cast<float>(std::max(0.0, now - time_.lastReal));
  time_.lastReal = now;
  time_.realtime = now - time_.startReal;
  time_.unscaledTime += time_.unscaledDeltaTime;
  time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.frameCount++;

  input_.Latch(feed_);
  feed_.keysPressed.clear();
  RunHooks(FramePhase::AfterInput);

  int steps = 0;
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9 && steps < kMaxFixedStepsPerFrame) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixed = true;
    FlushStarts();
    RunList<kFixed>();
    RunHooks(FramePhase::FixedStep);
    time_.inFixed = false;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) time_.fixedTime = time_.time;

  FlushStarts();
  RunList<kUpdate>();
  RunHooks(FramePhase::AfterUpdate);

  RunDelayedCalls();
  ResumeRoutines();

  RunList<kLate>();
  RunHooks(FramePhase::AfterLateUpdate);
  RunHooks(FramePhase::Render);

  EndOfFrame();
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::make_shared<std::function<void()>>(std::move(fn))});
  return id;
}

void Engine::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) {
      auto fn = hooks_[i].fn;  // a hook may add or remove hooks
      (*fn)();
    }
}

// --- Update lists ------------------------------------------------------------

void Engine::RegisterRunning(Component* c) {
  uint32_t mask = c->type_->callbacks;
  for (int i = 0; i < 3; ++i)
    if ((mask & kListBits[i]) && c->listIndex_[i] < 0) {
      c->listIndex_[i] = static_cast<int>(lists_[i].size());
      lists_[i].push_back(c);
    }
  if (!c->started_) {
    if (mask & kCallsStart)
      pendingStart_.emplace_back(c);
    else
      c->started_ = true;
  }
}

void Engine::UnregisterRunning(Component* c) {
  for (int i = 0; i < 3; ++i)
    if (c->listIndex_[i] >= 0) {
      lists_[i][c->listIndex_[i]] = nullptr;
      c->listIndex_[i] = -1;
      listsDirty_[i] = true;
    }
}

template <int List>
void Engine::RunList() {
  auto& l = lists_[List];
  const size_t n = l.size();  // components added meanwhile start next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = l[i];
    if (!c || !c->started_) continue;
    if constexpr (List == kUpdate) c->Update();
    else if constexpr (List == kFixed) c->FixedUpdate();
    else c->LateUpdate();
  }
}

void Engine::FlushStarts() {
  for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_ || !c->running_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// --- Delayed calls -----------------------------------------------------------

void Engine::ScheduleInvoke(Component& target, const std::string& method, float delay, float rate) {
  const MethodInfo* info = target.Type().FindMethod(method);
  if (!info) {
    Debug::LogError("Trying to Invoke method: " + target.Type().name + "." + method +
                    " couldn't be called.");
    return;
  }
  if (info->argKind != ArgKind::None) {
    Debug::LogError("Invoke: method " + target.Type().name + "." + method + " takes an argument");
    return;
  }
  if (rate == 0) rate = time_.fixedDeltaTime;  // a zero rate would never let the frame end
  delayed_.push_back({target.GetInstanceID(), method, info, time_.time + std::max(0.0f, delay), rate, false});
}

void Engine::CancelInvokes(const Component& target, const std::string* method) {
  for (auto& d : delayed_)
    if (d.target == target.GetInstanceID() && (!method || d.method == *method)) d.cancelled = true;
}

bool Engine::HasInvoke(const Component& target, const std::string& method) const {
  for (auto& d : delayed_)
    if (!d.cancelled && d.target == target.GetInstanceID() && d.method == method) return true;
  return false;
}

void Engine::RunDelayedCalls() {
  const size_t n = delayed_.size();
  for (size_t i = 0; i < n; ++i) {
    for (int repeat = 0; repeat < 100; ++repeat) {
      Delayed& d = delayed_[i];
      if (d.cancelled || d.due > time_.time + 1e-9) break;
      auto* o = dynamic_cast<Component*>(ObjectTable::Resolve(d.target));
      if (!o) { d.cancelled = true; break; }
      const MethodInfo* info = d.info;
      if (d.rate < 0) d.cancelled = true;
      else d.due += d.rate;
      info->call(o, MethodArg{});  // may append to delayed_: re-read by index afterwards
    }
  }
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

// --- Routines ----------------------------------------------------------------

CoroutineHandle Engine::StartRoutine(Component& owner, Coroutine routine) {
  if (!routine.Valid()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner.name() +
                    "' is inactive!");
    return {};
  }
  return {StartChildRoutine(owner.GetInstanceID(), std::move(routine))};
}

template <typename Fn>
void Engine::ForEachRoutine(Fn&& fn) {
  for (auto& r : routines_) fn(r);
  for (auto& f : fresh_) fn(f.routine);
}

template <typename Fn>
void Engine::ForEachRoutine(Fn&& fn) const {
  for (const auto& r : routines_) fn(r);
  for (const auto& f : fresh_) fn(f.routine);
}

uint64_t Engine::StartChildRoutine(ObjectId owner, Coroutine routine) {
  Coroutine::Handle h = routine.Release();
  uint64_t id = nextRoutineId_++;
  h.promise().id = id;
  h.promise().owner = owner;
  fresh_.push_back({{h, false}, time_.frameCount});
  h.resume();  // runs up to its first wait, as the usual engines do; may start more
  if (h.done()) {
    for (size_t i = fresh_.size(); i-- > 0;)
      if (fresh_[i].routine.handle == h) {
        fresh_[i].routine.stopped = true;
        routinesStopped_ = true;
        break;
      }
  }
  return id;
}

void Engine::StopRoutine(uint64_t id) {
  ForEachRoutine([&](Routine& r) {
    if (!r.stopped && r.id() == id) {
      r.stopped = true;
      routinesStopped_ = true;
    }
  });
}

void Engine::StopRoutinesOf(const Component* owner) {
  ObjectId oid = owner->GetInstanceID();
  ForEachRoutine([&](Routine& r) {
    if (!r.stopped && r.owner() == oid) {
      r.stopped = true;
      routinesStopped_ = true;
    }
  });
}

bool Engine::RoutineFinished(uint64_t id) const {
  bool finished = true;
  ForEachRoutine([&](const Routine& r) {
    if (r.id() == id) finished = r.stopped || r.handle.done();
  });
  return finished;
}

bool Engine::RoutineReady(const Routine& r) const {
  const WaitState& w = r.handle.promise().wait;
  switch (w.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return time_.time + 1e-7 >= w.until;
    case WaitKind::RealtimeSeconds: return time_.realtime + 1e-7 >= w.until;
    case WaitKind::AsyncLoad: return !w.extra || !w.extra->operation || w.extra->operation->isDone();
    case WaitKind::Child: return RoutineFinished(w.child);
    case WaitKind::Until: return !w.extra || !w.extra->predicate || w.extra->predicate();
  }
  return true;
}

void Engine::ResumeRoutines() {
  const int frame = time_.frameCount;
  if (!fresh_.empty()) {
    // Routines started in earlier frames join the resumed list (in start order).
    size_t keep = 0;
    for (auto& f : fresh_) {
      if (f.startFrame < frame) routines_.push_back(f.routine);
      else fresh_[keep++] = f;
    }
    fresh_.resize(keep);
  }
  resuming_ = true;
  // Routines started meanwhile go to fresh_, so this list keeps its size and addresses.
  for (Routine& r : routines_) {
    // Owners stop their routines before they are destroyed, so no owner check is needed here.
    if (r.stopped) continue;
    Coroutine::Handle h = r.handle;
    if (h.promise().wait.kind != WaitKind::NextFrame && !RoutineReady(r)) continue;
    h.resume();
    if (h.done()) {
      r.stopped = true;
      routinesStopped_ = true;
    }
  }
  resuming_ = false;
  CompactRoutines();
}

void Engine::CompactRoutines() {
  if (resuming_) return;
  // Destroying a frame may run destructors that stop further routines: loop until stable.
  while (routinesStopped_) {
    routinesStopped_ = false;
    std::vector<Coroutine::Handle> dead;
    std::erase_if(routines_, [&dead](const Routine& r) {
      if (r.stopped) dead.push_back(r.handle);
      return r.stopped;
    });
    std::erase_if(fresh_, [&dead](const FreshRoutine& f) {
      if (f.routine.stopped) dead.push_back(f.routine.handle);
      return f.routine.stopped;
    });
    for (auto h : dead) h.destroy();
  }
}

void Coroutine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a routine: ") + e.what());
  } catch (...) {
    Debug::LogError("Unknown exception in a routine");
  }
}

void Coroutine::await_suspend(Handle parent) {
  Handle child = Release();
  uint64_t id = Engine::Instance().StartChildRoutine(parent.promise().owner, Coroutine(child));
  WaitState& w = parent.promise().wait;
  w.kind = WaitKind::Child;
  w.child = id;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  WaitState& w = h.promise().wait;
  w.kind = WaitKind::ScaledSeconds;
  w.until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  WaitState& w = h.promise().wait;
  w.kind = WaitKind::RealtimeSeconds;
  w.until = Engine::Instance().timeState().realtime + seconds;
}

bool WaitForAsync::await_ready() const noexcept { return !operation || operation->isDone(); }

// --- Destroy and end of frame ------------------------------------------------

void Engine::QueueDestroy(Object* o, float delay) {
  if (delay > 0) {
    pendingDestroy_.push_back({o->GetInstanceID(), time_.time + delay});
    return;
  }
  o->destroyPending_ = true;
  destroyQueue_.push_back(o->GetInstanceID());
}

void Engine::DestroyObjectTree(GameObject* go) { DestroyObjectTree(go, false); }

void Engine::DestroyObjectTree(GameObject* go, bool sceneUnloading) {
  Ref<GameObject> ref(go);
  go->beingDestroyed_ = true;
  go->RefreshActive();  // OnDisable for the whole subtree, routines stopped
  if (!ref) return;
  std::vector<GameObject*> subtree;
  go->CollectSubtree(subtree);
  for (GameObject* g : subtree) {
    g->beingDestroyed_ = true;
    g->destroyPending_ = true;
  }
  std::vector<Ref<Component>> comps;
  for (GameObject* g : subtree)
    for (auto& c : g->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get(); c && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  if (!ref) return;
  for (GameObject* g : subtree)
    for (auto& c : g->components_) StopRoutinesOf(c.get());
  CompactRoutines();
  if (sceneUnloading) return;  // the scene drops all its objects at once afterwards
  Transform& t = go->transform();
  if (t.parent_) std::erase(t.parent_->children_, &t);
  else if (go->scene_) go->scene_->RemoveRoot(go);
  t.parent_ = nullptr;
  std::unordered_set<GameObject*> dead(subtree.begin(), subtree.end());
  // Objects of one subtree may sit in different scenes only transiently; check all three.
  for (Scene* s : {active_, &persistent_, &templates_})
    std::erase_if(s->owned_, [&dead](const std::unique_ptr<GameObject>& p) { return dead.count(p.get()) > 0; });
}

void Engine::DestroyNow(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyObjectTree(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(o);
  if (!c) return;
  Ref<Component> ref(c);
  if (c->running_) GameObject::DeactivateComponent(c);
  if (ref && c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  if (!ref) return;
  StopRoutinesOf(c);
  CompactRoutines();
  auto& list = c->gameObject_->components_;
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::EndOfFrame() {
  for (auto& p : pendingDestroy_)
    if (p.due <= time_.time + 1e-9) {
      if (Object* o = ObjectTable::Resolve(p.object)) {
        o->destroyPending_ = true;
        destroyQueue_.push_back(p.object);
      }
      p.object = {};
    }
  std::erase_if(pendingDestroy_, [](const PendingDestroy& p) { return p.object.Empty(); });

  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectId> batch;
    batch.swap(destroyQueue_);
    for (ObjectId id : batch)
      if (Object* o = ObjectTable::Resolve(id)) DestroyNow(o);
  }

  for (int i = 0; i < 3; ++i) {
    if (!listsDirty_[i]) continue;
    auto& l = lists_[i];
    std::erase(l, nullptr);
    for (size_t k = 0; k < l.size(); ++k) l[k]->listIndex_[i] = static_cast<int>(k);
    listsDirty_[i] = false;
  }
  CompactRoutines();

  AdvanceAsyncLoads();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    auto op = std::move(pendingOp_);
    pendingLoad_ = -1;
    std::unique_ptr<Scene> next;
    if (BuildScene(index, next)) {
      UnloadScene(*active_);
      ActivateScene(std::move(next));
    }
    if (op) {
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
}

// --- Scenes ------------------------------------------------------------------

void Engine::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  if (op) {
    op->sceneIndex = buildIndex;
    asyncLoads_.push_back(std::move(op));
    return;
  }
  pendingLoad_ = buildIndex;
  pendingOp_.reset();
}

void Engine::AdvanceAsyncLoads() {
  for (auto& op : asyncLoads_) {
    if (op->done_) continue;
    // Loading takes a few frames so screens can show their progress bar.
    op->framesLoading++;
    op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading));
    if (op->progress_ >= 0.9f && op->allowSceneActivation && pendingLoad_ < 0) {
      pendingLoad_ = op->sceneIndex;
      pendingOp_ = op;
    }
  }
  std::erase_if(asyncLoads_, [this](const std::shared_ptr<AsyncOperation>& op) {
    return op->done_ || op == pendingOp_;
  });
}

bool Engine::BuildScene(int buildIndex, std::unique_ptr<Scene>& out) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it is not in the build list");
    return false;
  }
  const SceneEntry& entry = buildList_[buildIndex];
  auto scene = std::make_unique<Scene>();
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
  std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
  for (auto& r : roots)
    if (r) DestroyObjectTree(r.Get(), true);
  // Objects a callback created meanwhile go too: the whole scene is dropped.
  scene.roots_.clear();
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.swap(scene.owned_);
  for (auto& o : owned) o->transform_->children_.clear();
  owned.clear();
  CompactRoutines();
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
  activeOwned_ = std::move(scene);
  active_ = activeOwned_.get();
  active_->loaded_ = true;
  if (active_->orientation) Screen::SetOrientation(*active_->orientation);
  std::vector<Ref<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
  for (auto& r : roots)
    if (r) r->RefreshActive();
  for (size_t i = 0; i < sceneLoaded_.size(); ++i) {
    auto fn = sceneLoaded_[i].second;
    fn(*active_);
  }
  RunHooks(FramePhase::SceneLoaded);
}

bool Engine::LoadSceneNow(int buildIndex) {
  std::unique_ptr<Scene> next;
  if (!BuildScene(buildIndex, next)) return false;
  UnloadScene(*active_);
  ActivateScene(std::move(next));
  return true;
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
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

int SceneManager::BuildIndexOf(const std::string& name) {
  auto& list = Engine::Instance().buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
  auto& list = Engine::Instance().buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex].name;
}

namespace {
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

// --- Time facade ---------------------------------------------------------------

float Time::deltaTime() {
  auto& t = Engine::Instance().timeState();
  return t.inFixed ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Instance().timeState().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  auto& t = Engine::Instance().timeState();
  return t.inFixed ? t.fixedTime : t.time;
}
float Time::unscaledTime() { return static_cast<float>(Engine::Instance().timeState().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Instance().timeState().realtime); }
float Time::timeScale() { return Engine::Instance().timeState().timeScale; }
void Time::SetTimeScale(float s) { Engine::Instance().timeState().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return Engine::Instance().timeState().fixedDeltaTime; }
int Time::frameCount() { return Engine::Instance().timeState().frameCount; }
bool Time::inFixedTimeStep() { return Engine::Instance().timeState().inFixed; }

}  // namespace eng
