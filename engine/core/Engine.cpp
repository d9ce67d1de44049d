// The engine's frame loop: time, input, fixed steps, the update lists and their hooks, and
// the end of frame (destroys, list compaction, the pending scene swap). Routines, delayed
// calls, scene loading and the Time facade have files of their own.
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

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
  // Never destroyed: an engine torn down while the program exits still finds it.
  static auto* m = new std::vector<ModuleEntry>;
  return *m;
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
  DestroyAllRoutines();
  BackgroundWriter::Flush();  // what the run saved is on disk before it ends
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
//  8. end of frame: due delayed destroys, destroys, list compaction, the files asked for in
//     the frame handed to the background writer, pending scene load (waits for the writer)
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

namespace {
std::vector<const TypeInfo*>& TrackedList() {
  static std::vector<const TypeInfo*> list;
  return list;
}
}  // namespace

void TrackedTypes::Add(const TypeInfo& type) {
  if (IndexOf(type) < 0) TrackedList().push_back(&type);
}

int TrackedTypes::IndexOf(const TypeInfo& type) {
  const auto& list = TrackedList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == &type) return static_cast<int>(i);
  return -1;
}

const std::vector<const TypeInfo*>& TrackedTypes::All() { return TrackedList(); }

uint32_t Engine::TrackedMaskOf(Component* c) {
  // Which kept types a component is an instance of; the same for every instance of its type.
  const TypeInfo& type = *c->type_;
  const auto& kept = TrackedList();
  if (type.trackedMaskFor != kept.size()) {
    uint32_t mask = 0;
    for (size_t i = 0; i < kept.size() && i < 32; ++i)
      if (kept[i]->isInstance && kept[i]->isInstance(c)) mask |= 1u << i;
    type.trackedMask = mask;
    type.trackedMaskFor = kept.size();
  }
  return type.trackedMask;
}

const std::vector<Component*>* Engine::RunningOfTrackedType(const TypeInfo& type) {
  int i = TrackedTypes::IndexOf(type);
  if (i < 0) return nullptr;
  if (tracked_.size() <= static_cast<size_t>(i)) tracked_.resize(i + 1);
  return &tracked_[i];
}

void Engine::ForgetTracked(Component* c) {
  if (uint32_t mask = TrackedMaskOf(c))
    for (size_t i = 0; i < tracked_.size(); ++i)
      if (mask & (1u << i)) std::erase(tracked_[i], c);
}

void Engine::RegisterRunning(Component* c) {
  if (uint32_t kept = TrackedMaskOf(c)) {
    if (tracked_.size() < TrackedList().size()) tracked_.resize(TrackedList().size());
    for (size_t i = 0; i < tracked_.size(); ++i)
      if (kept & (1u << i)) tracked_[i].push_back(c);
  }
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
  ForgetTracked(c);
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
  t.ForgetWorldPose();
  // Each object leaves the scene that owns it in constant time; the whole subtree is
  // deleted together once none of it is reachable any more.
  std::vector<std::unique_ptr<GameObject>> dead;
  dead.reserve(subtree.size());
  for (GameObject* g : subtree) {
    std::unique_ptr<GameObject> owned = g->scene_ ? g->scene_->Disown(g) : nullptr;
    // An object of the subtree may sit in another scene only transiently; look there too.
    for (Scene* s : {active_, &persistent_, &templates_})
      if (!owned) owned = s->Disown(g);
    if (owned) dead.push_back(std::move(owned));
  }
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
  BackgroundWriter::Submit();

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

}  // namespace eng
