/*
 * Keeps one list of running tweens and moves each along once per Update, writing eased values to
 * its target. A factory such as Move builds a state holding two callbacks, one that captures the
 * starting value and one that applies a progress, and adds it to the list. The returned handle
 * shares that state, so chained setters still take effect after the tween is listed. Update feeds
 * frame time to Advance, which waits out the delay, captures the start once, then applies progress
 * or calls Finish. Ending a tween only marks it done; the entry leaves the list at the end of an
 * Update.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {
namespace detail {

enum class TweenKind { Plain, ShakeScale };

// Owned jointly by the list and the handles, so a handle can still be queried after the list has
// dropped the tween.
struct TweenState {
  Ref<Object> target;
  bool hasTarget = false;
  ObjectId owner;  // the target's game object, so killing by either finds it
  TweenKind kind = TweenKind::Plain;
  // Seconds of one loop, not of the whole tween.
  double duration = 0;
  double delayLeft = 0;
  // Seconds since the delay ran out, summed over all loops.
  double elapsed = 0;
  // -1 repeats without end; otherwise at least 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false;
  bool paused = false;
  bool done = false;
  std::function<void()> onStart;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // A tween made without a target counts as alive, so only a target that existed and was destroyed
  // ends it.
  bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
};

}  // namespace detail

using detail::TweenState;

namespace {

std::vector<std::shared_ptr<TweenState>>& List() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<std::shared_ptr<TweenState>>;
  return *list;
}

// Shakes draw from their own generator, so they never disturb the game's random sequence.
std::minstd_rand& ShakeRandom() {
  // The fixed seed makes a run with the same sequence of shakes draw the same numbers again.
  static std::minstd_rand rng(12345);
  return rng;
}

float RandomRange(float lo, float hi) {
  std::uniform_real_distribution<float> d(lo, hi);
  return d(ShakeRandom());
}

// Must run before the first apply, which interpolates from the value captured here. Capturing this
// late lets a delayed tween begin from wherever its target is by then.
void Start(TweenState& s) {
  if (s.started) return;
  s.started = true;
  if (s.onStart) s.onStart();
}

// Jumps to the end state whatever the elapsed time, even during a delay or pause. With a destroyed
// target it ends without calling any callback.
void Finish(TweenState& s) {
  if (s.done) return;
  if (!s.TargetAlive()) {
    s.done = true;
    return;
  }
  Start(s);
  float end = 1;
  // An even number of Yoyo loops ends back at the start: 2 loops go 0 to 1 to 0, 3 loops end at 1.
  // Endless tweens finish at 1.
  if (s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0) end = 0;
  if (s.apply) s.apply(EaseValue(s.ease, end));
  // Set before the callbacks, so a Kill or Complete made from inside them does not finish the
  // tween a second time.
  s.done = true;
  if (s.onUpdate) s.onUpdate();
  if (s.onComplete) {
    // Moved out first, so the state no longer holds the callback and whatever it captured once it
    // has run.
    auto fn = std::move(s.onComplete);
    s.onComplete = nullptr;
    fn();
  }
}

void Advance(TweenState& s, double dt) {
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0) return;
    // Time left over from the delay counts towards the tween: 0.02 s of delay and a 0.05 s frame
    // give 0.03 s of progress.
    dt = -s.delayLeft;
    s.delayLeft = 0;
  }
  Start(s);
  s.elapsed += dt;
  constexpr double kSlack = 1e-6;  // sums of frame times land a hair short of round numbers
  // A zero duration finishes here even with endless loops, which also keeps the divisions below
  // from dividing by zero.
  if (s.duration <= 0 || (s.loops > 0 && s.elapsed + kSlack >= s.duration * s.loops)) {
    Finish(s);
    return;
  }
  // Whole loops done so far. With duration 2 and elapsed 2.5, run is 1 and t is 0.25; Yoyo plays
  // that odd loop backwards, so p is 0.75.
  double run = std::floor(s.elapsed / s.duration);
  double t = (s.elapsed - run * s.duration) / s.duration;
  bool backwards = s.loopType == LoopType::Yoyo && static_cast<long long>(run) % 2 == 1;
  float p = static_cast<float>(backwards ? 1 - t : t);
  if (s.apply) s.apply(EaseValue(s.ease, p));
  if (s.onUpdate) s.onUpdate();
}

/// Offsets of a shake at evenly spaced moments: zero at both ends, alternating directions
/// with some randomness, shrinking when fading out.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  // Vibrato is segments per second: 10 over 0.5 s gives 5 segments and 6 points. At least 2
  // segments are needed to have a point between the two zero ends.
  int n = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec3> points(n + 1);
  float yaw = RandomRange(0, 360);
  for (int i = 1; i < n; ++i) {
    // Roughly the opposite direction each time; with randomness 0 it is exactly opposite and the
    // pitch stays 0.
    yaw += 180 + RandomRange(-randomness, randomness);
    float pitch = std::clamp(RandomRange(-randomness, randomness), -90.0f, 90.0f);
    float y = yaw * kDeg2Rad, x = pitch * kDeg2Rad;
    Vec3 dir{std::sin(y) * std::cos(x), std::sin(x), std::cos(y) * std::cos(x)};
    float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n) : 1;
    points[i] = Vec3::Scale(strength, dir) * fade;
  }
  return points;
}

// Linear blend between neighbouring points: with 6 points, p 0.5 falls at 2.5, halfway between
// points 2 and 3. Returning early at the ends keeps i + 1 inside the vector.
Vec3 ShakeOffset(const std::vector<Vec3>& points, float p) {
  if (p <= 0 || p >= 1) return {};
  float at = p * static_cast<float>(points.size() - 1);
  size_t i = static_cast<size_t>(at);
  float f = at - static_cast<float>(i);
  return Vec3::Lerp(points[i], points[i + 1], f);
}

}  // namespace

// --- Tween handle ---------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
// Replaces the delay rather than adding to it, and is ignored once the tween has started.
Tween& Tween::SetDelay(float seconds) {
  if (state_ && !state_->started) state_->delayLeft = std::max(0.0f, seconds);
  return *this;
}
// Any negative count means endless, and 0 is raised to 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    state_->loops = loops < 0 ? -1 : std::max(1, loops);
    state_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_ && !state_->done) state_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (state_) state_->onUpdate = std::move(fn);
  return *this;
}
// Without complete, the target stays where it is and no callback runs.
void Tween::Kill(bool complete) {
  if (!state_) return;
  if (complete) Complete();
  state_->done = true;
}
void Tween::Complete() {
  if (state_ && !state_->done) Finish(*state_);
}
// Also holds the delay countdown, since Update skips paused tweens entirely.
void Tween::Pause() {
  if (state_) state_->paused = true;
}
void Tween::Play() {
  if (state_) state_->paused = false;
}
// True while delayed or paused too; IsPlaying excludes only the pause.
bool Tween::IsActive() const { return state_ && !state_->done && state_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && !state_->paused; }
float Tween::Duration() const { return state_ ? static_cast<float>(state_->duration) : 0.0f; }
// Completing early does not change this, so it may stay below the full length of a finished tween.
float Tween::Elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0.0f; }

// --- Tweens ------------------------------------------------------------------------

std::shared_ptr<TweenState> Tweens::NewState(Object* target, float duration) {
  auto s = std::make_shared<TweenState>();
  if (target) {
    s->target = target;
    s->hasTarget = true;
    if (auto* c = dynamic_cast<Component*>(target)) s->owner = c->gameObject().GetInstanceID();
    else s->owner = target->GetInstanceID();
  }
  s->duration = std::max(0.0f, std::isfinite(duration) ? duration : 0.0f);
  return s;
}

void Tweens::SetStart(TweenState& s, std::function<void()> onStart, std::function<void(float)> apply) {
  s.onStart = std::move(onStart);
  s.apply = std::move(apply);
}

Tween Tweens::Add(std::shared_ptr<TweenState> state) {
  List().push_back(state);
  return Tween(std::move(state));
}

Tween Tweens::Move(Transform& target, Vec3 to, float duration) {
  auto s = NewState(&target, duration);
  Ref<Transform> t(&target);
  // Shared because the start callback writes it and the apply callback reads it, each being a
  // separate function object.
  auto from = std::make_shared<Vec3>();
  SetStart(*s, [t, from] { *from = t->position(); }, [t, from, to](float e) { t->SetPosition(Vec3::Lerp(*from, to, e)); });
  return Add(s);
}

Tween Tweens::LocalMove(Transform& target, Vec3 to, float duration) {
  auto s = NewState(&target, duration);
  Ref<Transform> t(&target);
  auto from = std::make_shared<Vec3>();
  SetStart(*s, [t, from] { *from = t->localPosition(); },
           [t, from, to](float e) { t->SetLocalPosition(Vec3::Lerp(*from, to, e)); });
  return Add(s);
}

/// A rotation tween in world or local space: the shorter turn (Fast) or the Euler angles as
/// written (FastBeyond360), from the rotation the target has when the tween starts.
Tween Tweens::RotationTween(Transform& target, Vec3 euler, float duration, RotateMode mode, bool local) {
  auto s = NewState(&target, duration);
  Ref<Transform> t(&target);
  Quat end = Quat::Euler(euler);
  auto fromQ = std::make_shared<Quat>();
  auto fromE = std::make_shared<Vec3>();
  SetStart(
      *s,
      [t, fromQ, fromE, local] {
        *fromQ = local ? t->localRotation() : t->rotation();
        *fromE = local ? t->localEulerAngles() : t->eulerAngles();
      },
      [t, fromQ, fromE, end, euler, mode, local](float e) {
        // Going from 0 to 720 degrees, FastBeyond360 makes two full turns, while Fast sees equal
        // start and end orientations and does not turn.
        Quat q = mode == RotateMode::Fast ? Quat::Slerp(*fromQ, end, e) : Quat::Euler(Vec3::Lerp(*fromE, euler, e));
        if (local) t->SetLocalRotation(q);
        else t->SetRotation(q);
      });
  return Add(s);
}

Tween Tweens::Rotate(Transform& target, Vec3 euler, float duration, RotateMode mode) {
  return RotationTween(target, euler, duration, mode, false);
}

Tween Tweens::LocalRotate(Transform& target, Vec3 euler, float duration, RotateMode mode) {
  return RotationTween(target, euler, duration, mode, true);
}

Tween Tweens::Scale(Transform& target, Vec3 to, float duration) {
  auto s = NewState(&target, duration);
  Ref<Transform> t(&target);
  auto from = std::make_shared<Vec3>();
  SetStart(*s, [t, from] { *from = t->localScale(); },
           [t, from, to](float e) { t->SetLocalScale(Vec3::Lerp(*from, to, e)); });
  return Add(s);
}

Tween Tweens::ShakeScale(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  // Finish a shake of the same transform first: its end is the scale to shake around.
  ObjectId id = target.GetInstanceID();
  // Collected before finishing, because completion callbacks may add tweens and so reallocate the
  // list being walked.
  std::vector<std::shared_ptr<TweenState>> running;
  for (auto& s : List())
    if (!s->done && s->kind == detail::TweenKind::ShakeScale && s->target.Id() == id) running.push_back(s);
  for (auto& s : running) Finish(*s);

  auto s = NewState(&target, duration);
  s->kind = detail::TweenKind::ShakeScale;
  // Progress here is a position along the shake points, so a curve would bunch the swings together
  // in time.
  s->ease = Ease::Linear;
  Ref<Transform> t(&target);
  auto origin = std::make_shared<Vec3>();
  auto points = std::make_shared<std::vector<Vec3>>();
  SetStart(
      *s,
      [t, origin, points, duration, strength, vibrato, randomness, fadeOut] {
        *origin = t->localScale();
        *points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
      },
      [t, origin, points](float e) {
        // Restores the captured scale exactly at both ends, leaving no drift after the shake.
        if (e >= 1 || e <= 0) t->SetLocalScale(*origin);
        else t->SetLocalScale(*origin + ShakeOffset(*points, e));
      });
  return Add(s);
}

Tween Tweens::ShakeScale(Transform& target, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return ShakeScale(target, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// A game object matches tweens on itself and its components; a component matches only its own.
// Returns how many unfinished tweens were hit.
int Tweens::Kill(const Object& target, bool complete) {
  ObjectId id = target.GetInstanceID();
  std::vector<std::shared_ptr<TweenState>> hits;
  for (auto& s : List())
    if (!s->done && (s->target.Id() == id || s->owner == id)) hits.push_back(s);
  for (auto& s : hits) {
    if (complete) Finish(*s);
    s->done = true;
  }
  return static_cast<int>(hits.size());
}

// Only marks them, with no end values or callbacks, so the list keeps its size if this is called
// during Update.
void Tweens::KillAll() {
  for (auto& s : List()) s->done = true;
}

int Tweens::ActiveCount() {
  int n = 0;
  for (auto& s : List())
    if (!s->done && s->TargetAlive()) ++n;
  return n;
}

int Tweens::ActiveCountOf(const Object& target) {
  ObjectId id = target.GetInstanceID();
  int n = 0;
  for (auto& s : List())
    if (!s->done && s->TargetAlive() && (s->target.Id() == id || s->owner == id)) ++n;
  return n;
}

void Tweens::Update() {
  auto& list = List();
  // Tweens made by callbacks during this pass start on the next frame.
  const size_t n = list.size();
  // Indexed rather than iterated because callbacks may grow the list; the second test covers a
  // callback that calls Reset and empties it.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    // This copy keeps the state alive while its own callbacks change the list.
    std::shared_ptr<TweenState> s = list[i];
    if (s->done || s->paused) continue;
    if (!s->TargetAlive()) {
      s->done = true;  // the object is gone: the tween ends without a word
      continue;
    }
    Advance(*s, s->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
  // Erasing waits until the loop is over, so indices stay valid during the pass.
  std::erase_if(list, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

// Reseeding makes shakes after a reset repeat the sequence of a fresh start.
void Tweens::Reset() {
  List().clear();
  ShakeRandom().seed(12345);
}

}  // namespace eng
