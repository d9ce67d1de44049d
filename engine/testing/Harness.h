// Headless harness: an engine on a virtual clock stepped in frames of exactly 1/60 s, with
// input injection, log capture and scene queries. Tests and scripted runs both use it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct LogLine {
  LogLevel level;
  std::string text;
};

struct HarnessOptions {
  int width = 1280;
  int height = 720;
  /// Data folder; empty makes a fresh temporary one that is removed afterwards.
  std::string dataDir;
  bool echoLog = false;  // also print log lines to stderr
  unsigned seed = 1;
  /// Every scene loaded after the first starts the random numbers again from the seed last
  /// given (`seed`, or a later Random::InitState).
  bool reseedEachScene = true;
  std::vector<SceneEntry> scenes;  // build list
  /// After every frame, wait for the background writer, so the files the frame saved can be
  /// read at once (tests); a scripted run of the game leaves the writer to its own pace.
  bool waitForWriter = true;
  /// Simulate what only shows on screen (particles): for tests of it and runs that draw.
  bool simulateEffects = false;
};

class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  /// The seed the harness started the random numbers from.
  unsigned seed() const { return seed_; }
  /// Frames stepped so far.
  int frame() const { return frame_; }

  /// Steps `frames` frames of 1/60 s.
  void Step(int frames = 1);
  /// Steps until `seconds` of clock time have passed.
  void RunSeconds(double seconds);
  /// Steps until the predicate holds (checked after each frame); false after maxFrames.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 6000);

  /// Adds a scene to the build list; a name already listed is replaced in place (same index).
  void AddScene(const std::string& name, std::function<bool(Scene&)> builder);
  void AddSceneFile(const std::string& name, const std::string& file);
  /// Loads a scene of the build list at once; false (and a logged error) if it fails.
  bool LoadScene(const std::string& name);

  // Input, applied from the next frame on.
  void MouseMove(Vec2 p);
  void MouseDown(Vec2 p, int button = 0);
  void MouseUp(int button = 0);
  void TouchBegin(int id, Vec2 p);
  void TouchMove(int id, Vec2 p);
  void TouchEnd(int id);
  /// Press, one frame, release (mouse), then one more frame.
  void Tap(Vec2 p);
  /// Press at `from`, move to `to` over `frames` frames, release.
  void Swipe(Vec2 from, Vec2 to, int frames = 6);
  /// Press and release a key over two frames.
  void PressKey(const std::string& key);
  void HoldKey(const std::string& key, bool held);
  /// Holds or lets go of a key once `frame()` reaches `frame` (at once when it has), before
  /// that frame runs; keys due at the same frame change in the order they were given.
  void HoldKeyAt(int frame, const std::string& key, bool held);
  /// The window losing (false) or getting back (true) the keyboard focus.
  void SetFocus(bool focused);

  // Log capture.
  const std::vector<LogLine>& log() const { return log_; }
  bool LogContains(const std::string& substring) const;
  int LogCount(const std::string& substring) const;
  void ClearLog() { log_.clear(); }

  /// Object by path from the scene root or by name, including inactive objects.
  GameObject* Find(const std::string& pathOrName) const;

 private:
  std::unique_ptr<Engine> engine_;
  VirtualClock* clock_ = nullptr;
  std::string dataDir_;
  bool ownsDataDir_ = false;
  bool waitForWriter_ = true;
  int scenesLoaded_ = 0;
  unsigned seed_ = 1;
  int frame_ = 0;
  struct KeyChange {
    int frame;
    std::string key;
    bool held;
  };
  std::vector<KeyChange> keyChanges_;  // in the order they fall due
  void ApplyDueKeys();
  int sinkId_ = 0;
  bool oldEcho_ = true;
  std::vector<LogLine> log_;
  void PutScene(SceneEntry entry);
  // Touch phases are edges: a moved or ended touch is reported once, then settles.
  void SettleTouches();
};

/// Finds an object by path from the active scene's roots (then the persistent scene), or by
/// name anywhere, active objects first; inactive objects are found too.
GameObject* FindObjectIncludingInactive(const std::string& pathOrName);

}  // namespace eng
