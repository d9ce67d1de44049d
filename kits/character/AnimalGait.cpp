/*
 * Drives leg angles and body height from one shared phase, scaled by an eased amount, using the
 * speed of the controller found on this object or above it.
 */
#include "kits/character/AnimalGait.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/character/CharacterController.h"

namespace kits {

void AnimalGait::Update() {
  auto* walker = gameObject().GetComponentInParent<CharacterController>();
  float dt = eng::Time::deltaTime();
  float speed = walker ? std::fabs(walker->ForwardSpeed()) : 0.0f;
  bool moving = walker && walker->isGrounded() && speed > 0.2f;
  // At speed 3 with runSpeed 7.5 the swing is 0.4 of full; slower walks are held at 0.35 so the
  // steps stay visible.
  float want = moving ? std::clamp(speed / std::max(0.1f, walker->runSpeed), 0.35f, 1.0f) : 0.0f;
  amount_ += (want - amount_) * std::min(1.0f, 8.0f * dt);
  // Speed 3.2 over a stride of 1.6 gives two cycles a second. When it stops the phase holds, and
  // the fading amount brings the legs to rest.
  if (moving) phase_ = std::fmod(phase_ + speed / std::max(0.1f, stride) * dt * 2.0f * eng::kPi, 2.0f * eng::kPi);
  float s = std::sin(phase_) * swing * amount_;
  // Diagonal pairs: front left with back right, front right with back left.
  const float sign[4] = {1, -1, -1, 1};
  for (size_t i = 0; i < legs.size() && i < 4; ++i)
    if (eng::Transform* leg = legs[i].Get()) leg->SetLocalEulerAngles({s * sign[i], 0, 0});
  if (eng::Transform* b = body.Get()) {
    if (!haveBody_) {
      // The rest height is read once; adding the bob to the current height would make the body
      // climb frame by frame.
      bodyY_ = b->localPosition().y;
      haveBody_ = true;
    }
    eng::Vec3 p = b->localPosition();
    p.y = bodyY_ + std::fabs(std::sin(phase_)) * bob * amount_;
    b->SetLocalPosition(p);
  }
}

void AnimalGait::Reflect(eng::TypeBuilder<AnimalGait>& t) {
  t.Field("legs", &AnimalGait::legs)
      .Field("stride", &AnimalGait::stride)
      .Field("swing", &AnimalGait::swing)
      .Field("bob", &AnimalGait::bob)
      .Field("body", &AnimalGait::body);
}

}  // namespace kits
