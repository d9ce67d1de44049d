/*
 * Runs an engine without a window, feeds it injected input and records its log. The input methods
 * only write into the engine's input feed; Step is where a frame runs, and Tap, Swipe, PressKey,
 * RunSeconds and RunUntil all go through it. Each step applies the key changes due, advances the
 * clock, runs the frame and then settles the touches, so `frame_` and the clock move together. The
 * constructor also sets state outside the object, such as the data path, log echo and random seed.
 */
#include "engine/testing/Harness.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWriter.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace eng {
namespace fs = std::filesystem;

Harness::Harness(HarnessOptions options) {
  RegisterCoreTypes();
  oldEcho_ = Debug::EchoToStderr();
  Debug::SetEchoToStderr(options.echoLog);
  waitForWriter_ = options.waitForWriter;
  // Added before the data folder is set up, so an error there reaches `log_`. The sink captures
  // `this` and has to be removed before the harness is gone.
  sinkId_ = Debug::AddSink([this](LogLevel level, const std::string& text) { log_.push_back({level, text}); });
  // Folders that cannot be used are logged, never thrown: the run goes on and its saves
  // report their own errors. The game checks its folder before it makes a harness.
  std::error_code ec;
  if (options.dataDir.empty()) {
    std::random_device rd;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    fs::path p = tmp / ("game-test-" + std::to_string(rd()) + std::to_string(rd()));
    dataDir_ = p.string();
    // create_directories returns true only when it made a folder, so one that already existed is
    // not owned and the destructor leaves it alone.
    ownsDataDir_ = fs::create_directories(p, ec);
  } else {
    dataDir_ = options.dataDir;
    fs::create_directories(dataDir_, ec);
  }
  // `ec` holds the result of create_directories by now; a failed temp folder lookup was already
  // answered with /tmp.
  if (ec) Debug::LogError("Data folder " + dataDir_ + " cannot be used: " + ec.message());
  Application::SetPersistentDataPath(dataDir_);
  dataDir_ = Application::persistentDataPath();  // absolute
  Application::SetHeadless(true);
  Application::SetEffectsSimulated(options.simulateEffects);
  Application::ClearQuitRequest();
  Application::SetPlatform(RuntimePlatform::Desktop);
  seed_ = options.seed;
  Random::InitState(options.seed);
  auto clock = std::make_unique<VirtualClock>();
  // The engine takes ownership of the clock below; this plain pointer stays usable only while
  // `engine_` lives.
  clock_ = clock.get();
  EngineSettings settings;
  settings.screenWidth = options.width;
  settings.screenHeight = options.height;
  engine_ = std::make_unique<Engine>(std::move(clock), settings);
  engine_->buildList() = std::move(options.scenes);
  // The random numbers a scene draws (a walker's path, a reaction, a comment) would
  // otherwise depend on every scene played before it: each scene after the first starts
  // the sequence from the seed again (the last one given), as a fresh run does, so a
  // scripted scene plays the same after NEXT or RETRY as when started on its own.
  if (options.reseedEachScene) {
    engine_->AddHook(FramePhase::SceneLoaded, [this] { ++scenesLoaded_; });
    engine_->AddHook(FramePhase::SceneUnloading, [this] {
      // The count keeps an unloading event before the first load from restarting the sequence
      // begun in the constructor.
      if (scenesLoaded_ > 0) Random::InitState(Random::seed());
    });
  }
}

Harness::~Harness() {
  // The engine goes first, while the sink and the data folder still exist, so what it logs or
  // saves while shutting down still has a place to go.
  engine_.reset();
  SceneLoader::ForgetPrefabs();
  Debug::RemoveSink(sinkId_);
  Debug::SetEchoToStderr(oldEcho_);
  if (ownsDataDir_) {
    std::error_code ec;
    // The error_code form does not throw on a file that cannot be removed, which matters in a
    // destructor.
    fs::remove_all(dataDir_, ec);
  }
}

// Runs after the frame has seen the phases. Ended and canceled touches leave the feed; the others
// stay at their position as Stationary.
void Harness::SettleTouches() {
  auto& touches = engine_->inputFeed().touches;
  std::erase_if(touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // `frame_` is raised last, so a key set for frame 10 is already held when the frame that runs
    // at count 10 reads the input.
    ApplyDueKeys();
    clock_->Advance(kFrame);
    engine_->Frame();
    SettleTouches();
    if (waitForWriter_) BackgroundWriter::Flush();
    ++frame_;
  }
}

void Harness::ApplyDueKeys() {
  size_t due = 0;
  // The list is sorted by frame, so the first change not yet due ends the search.
  while (due < keyChanges_.size() && keyChanges_[due].frame <= frame_) {
    HoldKey(keyChanges_[due].key, keyChanges_[due].held);
    ++due;
  }
  keyChanges_.erase(keyChanges_.begin(), keyChanges_.begin() + static_cast<std::ptrdiff_t>(due));
}

void Harness::HoldKeyAt(int frame, const std::string& key, bool held) {
  if (frame <= frame_) {
    HoldKey(key, held);
    return;
  }
  // upper_bound goes past equal frames: a new change for 8 among 5, 8, 8, 9 lands after the second
  // 8.
  auto at = std::upper_bound(keyChanges_.begin(), keyChanges_.end(), frame,
                             [](int f, const KeyChange& c) { return f < c.frame; });
  keyChanges_.insert(at, {frame, key, held});
}

void Harness::RunSeconds(double seconds) {
  // Converted in double and bounded first: a huge or NaN count never reaches the int cast.
  double frames = std::ceil(seconds / kFrame - 1e-6);
  // Written as a negation so that NaN returns here along with zero and negative counts.
  if (!(frames > 0)) return;
  Step(static_cast<int>(std::min(frames, static_cast<double>(std::numeric_limits<int>::max()))));
}

bool Harness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  // The predicate is tested before the first step too, so one that already holds costs no frame.
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Step();
  }
  return predicate();
}

void Harness::PutScene(SceneEntry entry) {
  // Scenes are found by name, first entry first: a second entry under a listed name would never
  // load, so it takes the listed one's place (and its build index).
  auto& list = engine_->buildList();
  auto it = std::find_if(list.begin(), list.end(), [&](const SceneEntry& e) { return e.name == entry.name; });
  if (it != list.end()) *it = std::move(entry);
  else list.push_back(std::move(entry));
}

void Harness::AddScene(const std::string& name, std::function<bool(Scene&)> builder) {
  PutScene({name, "", std::move(builder)});
}

void Harness::AddSceneFile(const std::string& name, const std::string& file) { PutScene({name, file, {}}); }

bool Harness::LoadScene(const std::string& name) {
  int index = SceneManager::BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("Scene '" + name + "' is not in the build list");
    return false;
  }
  return engine_->LoadSceneNow(index);
}

void Harness::MouseMove(Vec2 p) { engine_->inputFeed().mousePosition = p; }
// `button` indexes the feed's array directly; the caller keeps it in range.
void Harness::MouseDown(Vec2 p, int button) {
  engine_->inputFeed().mousePosition = p;
  engine_->inputFeed().mouseButtons[button] = true;
}
void Harness::MouseUp(int button) { engine_->inputFeed().mouseButtons[button] = false; }

void Harness::TouchBegin(int id, Vec2 p) {
  engine_->inputFeed().touches.push_back({id, p, {}, TouchPhase::Began});
}
// The feed keeps one phase per touch, so step a frame after TouchBegin for Began to be seen. An
// unknown id changes nothing.
void Harness::TouchMove(int id, Vec2 p) {
  for (Touch& t : engine_->inputFeed().touches)
    if (t.fingerId == id) {
      t.position = p;
      t.phase = TouchPhase::Moved;
    }
}
void Harness::TouchEnd(int id) {
  for (Touch& t : engine_->inputFeed().touches)
    if (t.fingerId == id) t.phase = TouchPhase::Ended;
}

// Press and release need a frame each, or the engine would never see the button held.
void Harness::Tap(Vec2 p) {
  MouseDown(p);
  Step();
  MouseUp();
  Step();
}

void Harness::Swipe(Vec2 from, Vec2 to, int frames) {
  // At least one move, which also keeps the division below from being by zero. From x 0 to 60 in 6
  // frames the pointer visits 10, 20 and so on to 60; with press and release that is 8 frames.
  frames = std::max(1, frames);
  MouseDown(from);
  Step();
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    MouseMove(from + (to - from) * t);
    Step();
  }
  MouseUp();
  Step();
}

void Harness::PressKey(const std::string& key) {
  HoldKey(key, true);
  Step();
  HoldKey(key, false);
  Step();
}

void Harness::HoldKey(const std::string& key, bool held) {
  if (held) engine_->inputFeed().keysHeld.insert(key);
  else engine_->inputFeed().keysHeld.erase(key);
}

void Harness::SetFocus(bool focused) { engine_->inputFeed().focused = focused; }

bool Harness::LogContains(const std::string& s) const { return LogCount(s) > 0; }

int Harness::LogCount(const std::string& s) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (auto& l : log_)
    if (l.text.find(s) != std::string::npos) ++n;
  return n;
}

GameObject* Harness::Find(const std::string& pathOrName) const { return FindObjectIncludingInactive(pathOrName); }

namespace {
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform().children()) Collect(&c->gameObject(), out);
}
}  // namespace

GameObject* FindObjectIncludingInactive(const std::string& ref) {
  Engine& e = Engine::Instance();
  std::vector<Scene*> scenes = {&e.activeScene(), &e.persistentScene()};
  std::string first = ref.substr(0, ref.find('/'));
  bool isPath = ref.find('/') != std::string::npos;
  // A root whose name matches wins at once, active or not. For a path, a root that lacks the rest
  // is passed over and the next root of the same name is tried.
  for (Scene* s : scenes)
    for (GameObject* r : s->rootObjects())
      if (r->name() == first) {
        if (!isPath) return r;
        if (Transform* t = r->transform().Find(ref.substr(ref.find('/') + 1))) return &t->gameObject();
      }
  if (isPath) return nullptr;
  std::vector<GameObject*> all;
  for (Scene* s : scenes)
    for (GameObject* r : s->rootObjects()) Collect(r, all);
  GameObject* inactive = nullptr;
  for (GameObject* go : all)
    if (go->name() == ref) {
      // The first active match in scene order is returned; the first inactive one is kept for when
      // there is none.
      if (go->activeInHierarchy()) return go;
      if (!inactive) inactive = go;
    }
  return inactive;
}

}  // namespace eng
