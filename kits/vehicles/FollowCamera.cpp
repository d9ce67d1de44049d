#include "kits/vehicles/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kits {
namespace {

eng::Vec3 Flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

/// 1 - e^(-sharpness * dt): the share of the way covered in one frame, frame-rate independent.
float Approach(float sharpness, float dt) { return 1.0f - std::exp(-std::max(0.0f, sharpness) * dt); }

}  // namespace

void FollowCamera::Start() { SnapToTarget(); }

void FollowCamera::SnapToTarget() {
  haveLast_ = false;
  Follow(0, true);
}

void FollowCamera::Shake(float seconds, float strength) {
  shakeLeft_ = shakeLength_ = std::max(0.0f, seconds);
  shakeStrength_ = std::max(0.0f, strength);
}

void FollowCamera::LateUpdate() { Follow(eng::Time::deltaTime(), false); }

void FollowCamera::Follow(float dt, bool snap) {
  eng::Transform* target = FollowTarget();
  if (!target) {
    if (!warned_ && gameObject().activeInHierarchy())
      eng::Debug::LogWarning("Follow camera on '" + gameObject().name() + "' has no target to follow");
    warned_ = true;
    haveLast_ = false;
    return;
  }
  warned_ = false;
  eng::Vec3 pos = target->position();
  // The target's velocity from its motion, smoothed so a bump does not shake the view.
  if (haveLast_ && dt > 0) {
    eng::Vec3 v = (pos - lastTargetPos_) / dt;
    velocity_ = eng::Vec3::Lerp(velocity_, v, Approach(8.0f, dt));
  } else {
    velocity_ = {};
  }
  lastTargetPos_ = pos;
  haveLast_ = true;

  // Swing round behind the target's flat forward; a target pointing straight up or down
  // keeps the last heading.
  eng::Vec3 fwd = Flat(target->forward());
  if (fwd.SqrMagnitude() > 1e-4f) {
    fwd = fwd.Normalized();
    heading_ = snap ? fwd : eng::Vec3::Lerp(heading_, fwd, Approach(turnSharpness, dt)).Normalized();
    if (heading_.SqrMagnitude() < 0.5f) heading_ = fwd;
  }

  eng::Vec3 pivot = pos + eng::Vec3::Up() * pivotHeight;
  float speed = Flat(velocity_).Magnitude();
  float want = distance + speed * speedDistance;
  eng::Vec3 offset = -heading_ * want + eng::Vec3::Up() * (height + speed * speedHeight);
  float full = offset.Magnitude();
  eng::Vec3 dir = full > 1e-4f ? offset / full : eng::Vec3::Back();

  // Pull in along a ray from the pivot: the first collider that is not part of the target.
  float allowed = full;
  pulledIn_ = false;
  for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(eng::Ray{pivot, dir}, full + wallPadding)) {
    // The target's own parts (and the body it rides on, for a child that flies) do not count.
    eng::Transform* ht = hit.transform;
    if (ht && (ht->IsChildOf(target) || ht->IsChildOf(&transform()))) continue;
    if (hit.rigidbody && target->IsChildOf(&hit.rigidbody->transform())) continue;
    allowed = std::max(std::min(minDistance, full), hit.distance - wallPadding);
    pulledIn_ = allowed < full;
    break;
  }
  // In at once (a wall must never hide the target), out again smoothly.
  if (snap || allowed < pulledDistance_) pulledDistance_ = allowed;
  else pulledDistance_ += (allowed - pulledDistance_) * Approach(3.0f, dt);
  pulledDistance_ = std::min(pulledDistance_, allowed);

  eng::Vec3 camPos = pivot + dir * pulledDistance_;
  eng::Vec3 ahead = Flat(velocity_) * lookAhead;
  float aheadLen = ahead.Magnitude();
  if (aheadLen > maxLookAhead) ahead = ahead * (std::max(0.0f, maxLookAhead) / aheadLen);
  eng::Vec3 look = pivot + ahead - camPos;
  if (look.SqrMagnitude() < 1e-6f) look = heading_;
  eng::Quat rotation = eng::Quat::LookRotation(look.Normalized());
  if (shakeLeft_ > 0 && dt > 0) {
    // A quick wobble that fades out: a few metres-per-second of jolt, never a drift.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - eng::Time::unscaledDeltaTime());
    const float fade = shakeLength_ > 0 ? shakeLeft_ / shakeLength_ : 0;
    const float t = shakeLength_ - shakeLeft_;
    const eng::Vec3 right = eng::Vec3::Cross(eng::Vec3::Up(), heading_).Normalized();
    camPos += (right * std::sin(t * 53.0f) + eng::Vec3::Up() * std::sin(t * 41.0f + 1.3f)) * (shakeStrength_ * fade);
  }
  transform().SetPositionAndRotation(camPos, rotation);
}

void FollowCamera::Reflect(eng::TypeBuilder<FollowCamera>& t) {
  t.Field("distance", &FollowCamera::distance)
      .Field("height", &FollowCamera::height)
      .Field("pivotHeight", &FollowCamera::pivotHeight)
      .Field("lookAhead", &FollowCamera::lookAhead)
      .Field("maxLookAhead", &FollowCamera::maxLookAhead)
      .Field("speedDistance", &FollowCamera::speedDistance)
      .Field("speedHeight", &FollowCamera::speedHeight)
      .Field("turnSharpness", &FollowCamera::turnSharpness)
      .Field("wallPadding", &FollowCamera::wallPadding)
      .Field("minDistance", &FollowCamera::minDistance);
}

}  // namespace kits
