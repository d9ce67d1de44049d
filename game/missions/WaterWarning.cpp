#include "game/missions/WaterWarning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/WaterTrigger.h"
#include "kits/flight/FlightController.h"
#include "kits/vehicles/Autopilot.h"
#include "kits/vehicles/DrivableVehicle.h"

namespace game {
namespace {

constexpr float kBodyHalfWidth = 1.2f;

/// Metres from `p` to the water box in the ground plane (0 over it), and the height of its top.
struct WaterDistance {
  float metres;
  float top;
};

WaterDistance DistanceTo(const eng::BoxCollider& box, const eng::Vec3& p) {
  const eng::Transform& t = box.transform();
  const eng::Vec3 local = t.InverseTransformPoint(p) - box.center();
  const eng::Vec3 half = box.size() * 0.5f, scale = t.lossyScale();
  const float dx = std::max(0.0f, std::fabs(local.x) - half.x) * std::fabs(scale.x);
  const float dz = std::max(0.0f, std::fabs(local.z) - half.z) * std::fabs(scale.z);
  return {std::hypot(dx, dz), box.bounds().max().y};
}

/// Something solid (a bridge and its ramps, a deck, a pier, an island) stands over the water
/// whose trigger's top is `top` at `at`, seen by a ray down from `from` metres; the ground a
/// pond lies in and the vehicle itself do not count.
bool SolidOver(const eng::Vec3& at, float top, float from, const eng::Transform* self) {
  const eng::Vec3 start{at.x, std::max(from, top + 0.5f), at.z};
  const float reach = start.y - (top - 0.6f);
  for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(eng::Ray{start, {0, -1, 0}}, reach,
                                                            eng::Physics::kDefaultRaycastLayers,
                                                            eng::QueryTriggerInteraction::Ignore)) {
    if (self && hit.transform && (hit.transform == self || hit.transform->IsChildOf(self) || self->IsChildOf(hit.transform)))
      continue;
    return true;
  }
  return false;
}

}  // namespace

bool WaterWarning::Warn(const eng::Transform& vehicle, const eng::Vec3& velocity, bool flying) const {
  const eng::Vec3 p = vehicle.position(), forward = vehicle.forward();
  const eng::Transform* self = &vehicle;
  for (const WaterTrigger* water : eng::GameObject::FindObjectsOfType<WaterTrigger>()) {
    const auto* box = water->GetComponent<eng::BoxCollider>();
    if (!box || !box->enabled()) continue;
    // Open water at a point: over the box with nothing solid over its surface there.
    // Within a body's half width of it counts: a flank touches the water before the middle.
    auto open = [&](const eng::Vec3& at, float from) {
      const WaterDistance d = DistanceTo(*box, at);
      return d.metres <= (flying ? 0.0f : kBodyHalfWidth) && !SolidOver(at, d.top, from, self);
    };
    if (!flying) {
      // Just in front of it, and where it will be over the next moments at its speed.
      const float high = box->bounds().max().y + 20;
      if (open(p + forward * nearMetres, high)) return true;
      for (float s = 0.25f; s <= lookAhead + 1e-3f; s += 0.25f)
        if (open(p + velocity * s, high)) return true;
      continue;
    }
    const WaterDistance d = DistanceTo(*box, p);
    if (d.metres > 0) continue;
    const float height = p.y - d.top;
    if (velocity.y < -0.5f && height / -velocity.y < seaSeconds) {
      // Sinking: where it would meet the water, unless a deck or a strip is there (a landing).
      const eng::Vec3 meet = p + velocity * (height / -velocity.y);
      if (open(meet, d.top + 20)) return true;
    } else if (height < seaHeight && open(p, p.y + 1)) {
      return true;  // skimming the waves, no deck under it
    }
  }
  return false;
}

void WaterWarning::Update() {
  kits::DrivableVehicle* v = kits::Autopilot::PlayerVehicle();
  const float dt = eng::Time::deltaTime();
  bool warn = false;
  if (v && GameManager::Instance().LevelInPlay() && dt > 0) {
    const eng::Vec3 p = v->DriveTransform().position();
    if (lastVehicle_ != &v->gameObject()) haveLast_ = false;  // a hand-over: no speed from the jump
    lastVehicle_ = &v->gameObject();
    const eng::Vec3 velocity = haveLast_ ? (p - last_) * (1 / dt) : eng::Vec3{};
    last_ = p;
    haveLast_ = true;
    // An aeroplane rolling on its wheels is warned as a car is.
    const auto* plane = dynamic_cast<const kits::FlightController*>(v);
    const bool flying = plane && !plane->isGrounded();
    warn = Warn(v->DriveTransform(), velocity, flying);
    if (warn && text) text->text = flying ? airText : groundText;
  } else if (!v) {
    haveLast_ = false;
  }
  if (dt <= 0) warn = shown_;  // paused: as it was
  if (warn && !shown_) beepIn_ = 0;
  shown_ = warn;
  if (warning) warning->SetActive(warn);
  if (warn && dt > 0) {
    beepIn_ -= dt;
    if (beepIn_ <= 0) {
      if (beep) beep->Play();
      beepIn_ = 1;
    }
  }
}

void WaterWarning::Reflect(eng::TypeBuilder<WaterWarning>& t) {
  t.Field("warning", &WaterWarning::warning)
      .Field("text", &WaterWarning::text)
      .Field("beep", &WaterWarning::beep)
      .Field("nearMetres", &WaterWarning::nearMetres, eng::InRange(0.0f, 100.0f))
      .Field("lookAhead", &WaterWarning::lookAhead, eng::InRange(0.0f, 10.0f))
      .Field("seaSeconds", &WaterWarning::seaSeconds, eng::InRange(0.0f, 30.0f))
      .Field("seaHeight", &WaterWarning::seaHeight, eng::InRange(0.0f, 200.0f))
      .Field("groundText", &WaterWarning::groundText)
      .Field("airText", &WaterWarning::airText);
}

}  // namespace game
