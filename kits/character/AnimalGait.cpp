#include "kits/character/AnimalGait.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kits/character/CharacterController.h"

namespace kits {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Where in the cycle each leg (front left, front right, back left, back right) plants its
// hoof, and the share of the cycle a hoof stays down, for each gait.
struct Footfall {
  float offset[4];
  float duty;
};
constexpr Footfall kWalk{{0.25f, 0.75f, 0.0f, 0.5f}, 0.7f};    // four beats: hind, fore, other hind, fore
constexpr Footfall kTrot{{0.0f, 0.5f, 0.5f, 0.0f}, 0.5f};      // diagonal pairs together
constexpr Footfall kGallop{{0.5f, 0.6f, 0.0f, 0.1f}, 0.4f};    // hinds then fores, one after the other

// A leg's swing (degrees, + hoof back) and knee bend (0..1) at `p` through its own cycle:
// back at an even pace while the hoof is down, then up and forward.
void Leg(float p, float duty, float& swing, float& lift) {
  p -= std::floor(p);
  if (p < duty) {
    swing = Lerp(-1.0f, 1.0f, p / duty);
    lift = 0;
  } else {
    const float s = (p - duty) / (1.0f - duty);
    swing = std::cos(s * eng::kPi);
    lift = std::sin(s * eng::kPi);
  }
}

}  // namespace

void AnimalGait::Update() {
  auto* walker = gameObject().GetComponentInParent<CharacterController>();
  float dt = eng::Time::deltaTime();
  float speed = walker ? std::fabs(walker->ForwardSpeed()) : 0.0f;
  bool grounded = !walker || walker->isGrounded();
  bool moving = walker && grounded && speed > 0.2f;
  float run = walker ? std::max(0.1f, walker->runSpeed) : 1.0f;
  float walk = walker ? std::clamp(walker->walkSpeed, 0.1f, run) : 1.0f;
  float want = moving ? std::clamp(speed / run, 0.35f, 1.0f) : 0.0f;
  float ease = std::min(1.0f, 8.0f * dt);
  amount_ += (want - amount_) * ease;
  // Walk below two thirds of the walking pace, trot up to it, gallop towards a run.
  float pace = speed < 0.66f * walk ? speed / (0.66f * walk) * 0.5f
                                    : speed < walk ? 0.5f + 0.5f * (speed - 0.66f * walk) / (0.34f * walk)
                                                   : 1.0f + std::clamp((speed - walk) / std::max(0.1f, run - walk), 0.0f, 1.0f);
  if (moving) trot_ += (std::clamp(pace, 0.0f, 2.0f) - trot_) * std::min(1.0f, 4.0f * dt);
  air_ += ((walker && !grounded ? 1.0f : 0.0f) - air_) * std::min(1.0f, 10.0f * dt);
  if (moving) phase_ = std::fmod(phase_ + speed / std::max(0.1f, stride) * dt, 1.0f);
  gait_ = air_ > 0.5f ? Gait::Air : !moving ? Gait::Stand : trot_ < 0.75f ? Gait::Walk : trot_ < 1.5f ? Gait::Trot : Gait::Gallop;

  // The footfalls of the two gaits either side of the pace, blended.
  const Footfall& a = trot_ < 1.0f ? kWalk : kTrot;
  const Footfall& b = trot_ < 1.0f ? kTrot : kGallop;
  const float t = std::clamp(trot_ < 1.0f ? trot_ : trot_ - 1.0f, 0.0f, 1.0f);
  // A slow walk swings less than a run.
  const float reach = swing * amount_ * Lerp(0.6f, 1.0f, std::min(1.0f, trot_));
  for (size_t i = 0; i < 4; ++i) {
    const bool front = i < 2;
    float sa, la, sb, lb;
    Leg(phase_ + a.offset[i], a.duty, sa, la);
    Leg(phase_ + b.offset[i], b.duty, sb, lb);
    float legAngle = Lerp(sa, sb, t) * reach;
    // A knee bends back (front) or its hock forward (hind) as the leg lifts.
    float kneeAngle = Lerp(la, lb, t) * kneeBend * amount_ * (front ? 1.0f : -0.7f);
    // In the air: fore legs reach forward with their knees folded, hind legs stretch back.
    legAngle = Lerp(legAngle, front ? -0.9f * swing : 0.9f * swing, air_);
    kneeAngle = Lerp(kneeAngle, front ? 1.5f * kneeBend : -0.4f * kneeBend, air_);
    if (i < legs.size())
      if (eng::Transform* leg = legs[i].Get()) leg->SetLocalEulerAngles({legAngle, 0, 0});
    if (i < knees.size())
      if (eng::Transform* knee = knees[i].Get()) knee->SetLocalEulerAngles({kneeAngle, 0, 0});
  }
  if (eng::Transform* bt = body.Get()) {
    if (!haveBody_) {
      bodyY_ = bt->localPosition().y;
      haveBody_ = true;
    }
    eng::Vec3 p = bt->localPosition();
    // Two rises a cycle at a walk and a trot, one at a gallop.
    const float beats = trot_ > 1.5f ? 1.0f : 2.0f;
    p.y = bodyY_ + std::fabs(std::sin(phase_ * beats * eng::kPi)) * bob * amount_;
    bt->SetLocalPosition(p);
  }
}

void AnimalGait::Reflect(eng::TypeBuilder<AnimalGait>& t) {
  t.Field("legs", &AnimalGait::legs)
      .Field("knees", &AnimalGait::knees)
      .Field("stride", &AnimalGait::stride)
      .Field("swing", &AnimalGait::swing)
      .Field("kneeBend", &AnimalGait::kneeBend)
      .Field("bob", &AnimalGait::bob)
      .Field("body", &AnimalGait::body);
}

}  // namespace kits
