// Routines: starting, stopping and resuming them once a frame after the delayed calls, and
// the waits they suspend on (next frame, scaled or real seconds, a load, a child routine, a
// condition).
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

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

void Engine::DestroyAllRoutines() {
  ForEachRoutine([](Routine& r) {
    if (r.handle) r.handle.destroy();
  });
  routines_.clear();
  fresh_.clear();
}

}  // namespace eng
