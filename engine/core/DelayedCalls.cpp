// Delayed calls (Invoke, InvokeRepeating): a method without arguments called by name on a
// component after a delay, and again every rate seconds; run once a frame after Update.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace eng {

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
}  // namespace eng
