// The engine: owns the scenes, the update lists, routines, delayed calls and time,
// and runs one frame at a time in the fixed order written at the top of Engine::Frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

class Component;
class GameObject;
class TypeInfo;
struct MethodInfo;

/// Types whose running components the engine keeps in lists (TrackRunning<T>()).
class TrackedTypes {
 public:
  static void Add(const TypeInfo& type);
  /// Index of the type among the kept ones, or -1.
  static int IndexOf(const TypeInfo& type);
  static const std::vector<const TypeInfo*>& All();
};

/// Points of the frame where engine layers (physics, UI, tweens, audio, rendering) hook in.
enum class FramePhase {
  AfterInput,      // input latched; UI hit testing runs here
  FixedStep,       // after each round of FixedUpdate: the physics step and its callbacks
  AfterUpdate,     // after Update: animators, tweens
  AfterLateUpdate, // after LateUpdate: layout, audio mixing
  Render,          // drawing
  SceneUnloading,  // the active scene is about to be unloaded
  SceneLoaded,     // a new scene's objects have woken up
  Count
};

/// Engine layers (physics, UI, media, ...) register an installer once; every engine created
/// afterwards runs all installers, so hooks and per-engine state are set up everywhere alike.
class EngineModules {
 public:
  static void Register(const std::string& name, std::function<void(class Engine&)> install,
                       std::function<void(class Engine&)> uninstall = {});
  static void InstallAll(Engine& engine);
  static void UninstallAll(Engine& engine);
};

struct EngineSettings {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // caps catch-up after a long frame
  int screenWidth = 1280;
  int screenHeight = 720;
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock, EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool Exists();

  /// Runs one frame.
  void Frame();
  Clock& clock() { return *clock_; }
  InputFeed& inputFeed() { return feed_; }
  const InputState& input() const { return input_; }
  InputState& mutableInput() { return input_; }

  int AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(int id);

  /// Loads the scene of the build list at once (outside a frame): used at start-up.
  bool LoadSceneNow(int buildIndex);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return persistent_; }
  /// Templates loaded from prefab files live here, outside every scene.
  Scene& templates() { return templates_; }

  // --- used by the engine's own classes ---
  struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0, startReal = 0, lastReal = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixed = false;
  };
  TimeState& timeState() { return time_; }

  void RegisterRunning(Component* c);
  void UnregisterRunning(Component* c);
  /// The running components of a type kept by TrackRunning<T>() (in the order they started
  /// running); null for a type that is not kept.
  const std::vector<Component*>* RunningOfTrackedType(const TypeInfo& type);
  void QueueDestroy(Object* o, float delay);
  /// Destroys at once: OnDisable/OnDestroy run and the object is gone when this returns.
  void DestroyImmediate(Object* o) { DestroyNow(o); }
  void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> op);

  CoroutineHandle StartRoutine(Component& owner, Coroutine routine);
  uint64_t StartChildRoutine(ObjectId owner, Coroutine routine);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(const Component* owner);
  bool RoutineFinished(uint64_t id) const;

  void ScheduleInvoke(Component& target, const std::string& method, float delay, float rate);
  void CancelInvokes(const Component& target, const std::string* method);
  bool HasInvoke(const Component& target, const std::string& method) const;

  std::vector<SceneEntry>& buildList() { return buildList_; }
  int AddSceneLoadedListener(std::function<void(Scene&)> fn);
  void RemoveSceneLoadedListener(int id);

  /// Number of routines currently scheduled (for tests and the debug overlay).
  size_t routineCount() const { return routines_.size() + fresh_.size(); }

 private:
  struct Hook {
    int id;
    FramePhase phase;
    std::shared_ptr<std::function<void()>> fn;  // shared: a hook may remove hooks while running
  };
  // Kept small: the resume loop walks these; owner and id live in the routine's promise.
  struct Routine {
    Coroutine::Handle handle;
    bool stopped = false;
    uint64_t id() const { return handle.promise().id; }
    ObjectId owner() const { return handle.promise().owner; }
  };
  // A routine started in this frame has already run to its first wait: it joins the
  // resumed list from the next frame on, so the hot loop needs no per-entry frame check.
  struct FreshRoutine {
    Routine routine;
    int startFrame = 0;
  };
  struct Delayed {
    ObjectId target;
    std::string method;
    const MethodInfo* info = nullptr;
    double due = 0;
    float rate = -1;
    bool cancelled = false;
  };
  struct PendingDestroy {
    ObjectId object;
    double due;
  };

  void RunHooks(FramePhase phase);
  template <int List>
  void RunList();
  void FlushStarts();
  void RunDelayedCalls();
  void ResumeRoutines();
  bool RoutineReady(const Routine& r) const;
  template <typename Fn>
  void ForEachRoutine(Fn&& fn);
  template <typename Fn>
  void ForEachRoutine(Fn&& fn) const;
  void CompactRoutines();
  void DestroyAllRoutines();
  void EndOfFrame();
  void DestroyNow(Object* o);
  void DestroyObjectTree(GameObject* go);
  void DestroyObjectTree(GameObject* go, bool sceneUnloading);
  void UnloadScene(Scene& scene);
  bool BuildScene(int buildIndex, std::unique_ptr<Scene>& out);
  void ActivateScene(std::unique_ptr<Scene> scene);
  void AdvanceAsyncLoads();

  std::unique_ptr<Clock> clock_;
  EngineSettings settings_;
  TimeState time_;
  InputFeed feed_;
  InputState input_;

  void ForgetTracked(Component* c);
  uint32_t TrackedMaskOf(Component* c);

  std::vector<Component*> lists_[3];  // Update, FixedUpdate, LateUpdate
  std::vector<std::vector<Component*>> tracked_;  // per kept type (TrackRunning), while running
  bool listsDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;

  std::vector<Routine> routines_;
  std::vector<FreshRoutine> fresh_;
  uint64_t nextRoutineId_ = 1;
  bool resuming_ = false;
  bool routinesStopped_ = false;  // some routine awaits removal
  std::vector<Delayed> delayed_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<ObjectId> destroyQueue_;

  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
  int nextListenerId_ = 1;

  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> activeOwned_;
  Scene* active_ = nullptr;
  Scene persistent_;
  Scene templates_;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
};

}  // namespace eng
