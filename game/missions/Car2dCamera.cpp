/*
 * Keeps the camera near a point derived from the target's position. Start jumps straight there so
 * that play does not open with a glide, and LateUpdate then eases towards it each frame.
 */
#include "game/missions/Car2dCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

eng::Vec3 Car2dCamera::Wanted() const {
  eng::Vec3 p = target.Get()->position();
  // Z ignores the target, so the camera's depth stays fixed.
  return {p.x + offset.x, p.y + offset.y, offset.z};
}

void Car2dCamera::Start() {
  if (target.Get()) transform().SetPosition(Wanted());
}

void Car2dCamera::LateUpdate() {
  if (!target.Get()) return;
  eng::Vec3 want = Wanted();
  if (smoothing <= 0) {
    transform().SetPosition(want);
    return;
  }
  // Share of the remaining distance covered this frame, capped at 1 so that a long frame cannot
  // overshoot. With smoothing 4, a frame of 0.02 s covers 8 percent and one of 0.25 s or more
  // arrives.
  float k = std::min(1.0f, smoothing * eng::Time::deltaTime());
  eng::Vec3 p = transform().position();
  transform().SetPosition(p + (want - p) * k);
}

void Car2dCamera::Reflect(eng::TypeBuilder<Car2dCamera>& t) {
  t.Field("target", &Car2dCamera::target).Field("offset", &Car2dCamera::offset).Field("smoothing", &Car2dCamera::smoothing);
}

}  // namespace game
