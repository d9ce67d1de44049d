/*
 * Merges touches and the left mouse button into one list of pointer events per frame. LatchPointer
 * has to run once per frame, since All derives the mouse delta from the positions it stores.
 */
#include "engine/core/Pointer.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
struct MouseTrack {
  Vec2 last, now;
  int frame = -1;
};
MouseTrack& Track() {
  static MouseTrack t;
  return t;
}
}  // namespace

void detail::LatchPointer() {
  MouseTrack& t = Track();
  const InputState& s = Engine::Instance().input();
  // A fresh engine (or the first frame) starts without movement.
  t.last = t.frame == Time::frameCount() - 1 ? t.now : s.mousePosition;
  // A second call in the same frame would set both positions to the current one and lose the
  // movement.
  t.now = s.mousePosition;
  t.frame = Time::frameCount();
}

std::vector<PointerEvent> Pointer::All() {
  const InputState& s = Engine::Instance().input();
  std::vector<PointerEvent> out;
  out.reserve(s.touches.size() + 1);
  for (const Touch& t : s.touches) out.push_back({t.fingerId, t.position, t.deltaPosition, t.phase});
  if (s.held[0] || s.up[0]) {
    PointerEvent m;
    m.position = s.mousePosition;
    const MouseTrack& t = Track();
    // Without a latch in this frame the stored positions are stale, so no movement is reported.
    m.delta = t.frame == Time::frameCount() ? t.now - t.last : Vec2{};
    // Movement made before the press must not count as a drag.
    if (s.down[0]) m.delta = {};
    m.phase = s.down[0] ? TouchPhase::Began
              : s.up[0] ? TouchPhase::Ended
              : m.delta.SqrMagnitude() > 0 ? TouchPhase::Moved
                                           : TouchPhase::Stationary;
    out.push_back(m);
  }
  return out;
}

std::optional<PointerEvent> Pointer::Primary() {
  auto all = Pointer::All();
  if (all.empty()) return std::nullopt;
  return all.front();
}

}  // namespace eng
