// Tweens: a value of an object driven from its current state to a target over time, with an
// ease, delay, loops and a completion callback. A Tween is a handle; copies share the tween.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class Transform;

enum class LoopType { Restart, Yoyo };
/// Fast: the shortest turn to the target orientation (never more than 180 degrees).
/// FastBeyond360: the Euler angles move as written, so 0 to 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  /// Default ease is OutQuad (shakes: Linear).
  Tween& SetEase(Ease ease);
  /// Seconds before the tween starts; its start value is taken when it starts.
  Tween& SetDelay(float seconds);
  /// Number of runs (-1: forever); Yoyo runs every second one backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs in real time, also while the time scale is 0 (default: scaled time).
  Tween& SetUnscaledTime(bool unscaled = true);
  /// Runs once, when the tween reaches its end (never for a killed tween or a dead target).
  Tween& OnComplete(std::function<void()> fn);
  /// Runs after every update of the value.
  Tween& OnUpdate(std::function<void()> fn);

  /// Stops the tween where it is; with `complete`, it jumps to its end and completes first.
  void Kill(bool complete = false);
  /// Jumps to the end value and runs the completion callback.
  void Complete();
  void Pause();
  void Play();

  /// Neither finished nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  float Duration() const;
  /// Seconds played since the delay ended.
  float Elapsed() const;

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> state_;
};

namespace detail {
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 LerpValue(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color LerpValue(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
}  // namespace detail

/// Creates and runs tweens; they advance once per frame after Update.
class Tweens {
 public:
  /// World position.
  static Tween Move(Transform& target, Vec3 to, float duration);
  static Tween LocalMove(Transform& target, Vec3 to, float duration);
  /// World rotation to Euler angles in degrees.
  static Tween Rotate(Transform& target, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& target, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform& target, Vec3 to, float duration);
  /// Shakes the local scale around its value at the start and ends exactly there.
  /// `vibrato` shakes per second, `randomness` 0..180 degrees of deviation between shakes,
  /// `fadeOut` shrinks the shakes towards the end. A shake of the same transform that is
  /// still running completes first, so repeated shakes never drift.
  static Tween ShakeScale(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& target, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  /// Any value through a getter and setter; the tween ends silently once `owner` (if any)
  /// is destroyed. T: float, Vec2, Vec3 or Color.
  template <typename T>
  static Tween To(Object* owner, std::function<T()> getter, std::function<void(T)> setter, T to, float duration);

  /// Kills the tweens of an object (a game object or its transform); returns how many.
  static int Kill(const Object& target, bool complete = false);
  static void KillAll();
  /// Tweens that are neither finished nor killed.
  static int ActiveCount();
  static int ActiveCountOf(const Object& target);

  /// Advances every tween by this frame's time (the engine's AfterUpdate hook).
  static void Update();
  /// Drops every tween without callbacks (a new engine starts with none).
  static void Reset();

 private:
  static Tween RotationTween(Transform& target, Vec3 euler, float duration, RotateMode mode, bool local);
  static Tween Add(std::shared_ptr<detail::TweenState> state);
  static std::shared_ptr<detail::TweenState> NewState(Object* target, float duration);
  static void SetStart(detail::TweenState& s, std::function<void()> onStart, std::function<void(float)> apply);
};

template <typename T>
Tween Tweens::To(Object* owner, std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
  auto state = NewState(owner, duration);
  auto from = std::make_shared<T>();
  SetStart(
      *state, [from, getter] { *from = getter(); },
      [from, setter, to](float e) { setter(detail::LerpValue(*from, to, e)); });
  return Add(state);
}

}  // namespace eng
