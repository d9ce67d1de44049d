// Routines stepped once per frame (C++20 coroutines) and the things they can wait on.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace eng {

class AsyncOperation;

enum class WaitKind { NextFrame, ScaledSeconds, RealtimeSeconds, AsyncLoad, Child, Until };

/// The rarer waits keep their data out of line, so a routine's frame stays small.
struct WaitExtra {
  std::shared_ptr<AsyncOperation> operation;
  std::function<bool()> predicate;
};

struct WaitState {
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;   // for the second-based waits, on the matching clock
  uint64_t child = 0; // for waiting on a nested routine
  std::unique_ptr<WaitExtra> extra;
};

/// Identifies a started routine for StopCoroutine; empty when starting failed.
struct CoroutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// A routine: write `Coroutine Foo() { co_await WaitForSeconds(1); ... }` and start it with
/// StartCoroutine(Foo()). Awaiting another Coroutine runs it nested and waits for its end.
class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    uint64_t id = 0;     // scheduler id, set when started
    ObjectId owner;      // the component that runs it
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from a pool so that routines resumed together sit close in memory.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine from inside another one: the inner one starts now, the outer waits.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Waits the given seconds of scaled game time (never ends while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits the given seconds of real time, also while the game is paused.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const {
    // Only the kind matters for this wait; leave the heavier members alone (hot path).
    WaitState& w = h.promise().wait;
    w.kind = WaitKind::NextFrame;
  }
  void await_resume() const noexcept {}
};

/// Resumes in the first frame in which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) {
    WaitState& w = h.promise().wait;
    w.kind = WaitKind::Until;
    w.extra = std::make_unique<WaitExtra>(WaitExtra{nullptr, std::move(predicate)});
  }
  void await_resume() const noexcept {}
};

/// Awaitable form of an asynchronous scene load: resumes once the load is done.
/// Not an aggregate on purpose: GCC 12 destroys a braced aggregate awaiter once too often
/// when the routine is destroyed while suspended on it (as when the load unloads the
/// routine's owner), which released the shared operation early.
struct WaitForAsync {
  std::shared_ptr<AsyncOperation> operation;
  explicit WaitForAsync(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  bool await_ready() const noexcept;
  void await_suspend(Coroutine::Handle h) const {
    WaitState& w = h.promise().wait;
    w.kind = WaitKind::AsyncLoad;
    w.extra = std::make_unique<WaitExtra>(WaitExtra{operation, {}});
  }
  void await_resume() const noexcept {}
};

}  // namespace eng
