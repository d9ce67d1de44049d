#include "game/missions/Hurdles.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/FieldRange.h"
#include "engine/core/Time.h"
#include "engine/media/Animation.h"
#include "game/core/GameManager.h"
#include "game/missions/HitCounts.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LossReason.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"
#include "kits/vehicles/FollowCamera.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
/// What a counted hit shows: the HUD's counters pulse, the view shakes.
void ShowHit(int chanceLeft) {
  for (HitCounts* counter : eng::GameObject::FindObjectsOfType<HitCounts>()) counter->Hit(chanceLeft);
  if (eng::Camera* cam = eng::Camera::main())
    if (auto* follow = cam->GetComponent<kits::FollowCamera>()) follow->Shake(0.35f, 0.25f);
}
}  // namespace

bool Hurdles::Toppled() const {
  auto* body = GetComponent<eng::Rigidbody>();
  return body && !body->isKinematic() && transform().up().y < 0.5f;
}

void Hurdles::GiveWay(const eng::Collision& collision) {
  auto* body = GetComponent<eng::Rigidbody>();
  if (!body || body->isKinematic()) return;
  // Knocked away and over, instead of stopping the car dead: faster than the car, up, and
  // off to the side of its way (the side of the car the barrier stands on), so the car that
  // keeps its speed does not push it on along the road.
  eng::Vec3 carVelocity = collision.rigidbody() ? collision.rigidbody()->velocity() : collision.relativeVelocity();
  carVelocity.y = 0;
  const eng::Vec3 way = carVelocity.SqrMagnitude() > 1e-4f ? carVelocity.Normalized() : transform().forward();
  eng::Vec3 side = eng::Vec3::Cross(eng::Vec3::Up(), way);  // the car's right
  const eng::Vec3 fromCar = transform().position() - collision.gameObject().transform().position();
  if (eng::Vec3::Dot(fromCar, side) < 0) side = -side;
  const float speed = carVelocity.Magnitude();
  eng::Vec3 target = way * speed + side * (0.6f * speed + 1.0f) + eng::Vec3::Up() * 2.5f;
  eng::Vec3 now = body->velocity();
  body->AddForce((target - now) * body->mass(), eng::ForceMode::Impulse);
  // It tumbles to a stop within about a car's length or two rather than sliding on into the
  // next barrier down the road.
  body->SetDrag(std::max(body->drag(), 2.0f));
  const eng::Vec3 axis = eng::Vec3::Cross(eng::Vec3::Up(), way);
  body->AddTorque(axis * (4.0f * body->mass()), eng::ForceMode::Impulse);
}

void Hurdles::OnCollisionEnter(const eng::Collision& collision) {
  if (!missions::IsTagged(collision, "Player")) return;
  const float now = eng::Time::time();
  const bool sameCrash = touched_ && now - lastTouch_ < clearSeconds;
  touched_ = true;
  lastTouch_ = now;
  // A toppled barrier is debris: solid, but no new crash.
  if (sameCrash || Toppled()) return;
  GiveWay(collision);
  KVR_GameController* c = KVR_GameController::instance.Get();
  if (c && !c->CountHurdleHit(clearSeconds)) return;
  missions::PlayOwnSound(&gameObject());
  fx::PlayBurst(fx::Burst::Sparks, transform().position() + eng::Vec3::Up() * 0.4f);
  GameManager& gm = GameManager::Instance();
  auto* anim = GetComponent<eng::Animation>();
  if (anim) anim->Play("HurdleFadeAnim");
  if (gm.Chance > 0) {
    gm.Chance -= 1;
    ShowHit(gm.Chance);
  } else {
    ShowHit(-1);
    gm.GameLoose(static_cast<int>(LossReason::Hurdle));
  }
}

void Hurdles::OnCollisionStay(const eng::Collision& collision) {
  if (!missions::IsTagged(collision, "Player")) return;
  touched_ = true;
  lastTouch_ = eng::Time::time();
}

void Hurdles::OnCollisionExit(const eng::Collision& collision) {
  if (!missions::IsTagged(collision, "Player")) return;
  touched_ = true;
  lastTouch_ = eng::Time::time();
}

void Hurdles::Reflect(eng::TypeBuilder<Hurdles>& t) {
  t.Field("clearSeconds", &Hurdles::clearSeconds, eng::InRange(0.0f, 10.0f));
}

}  // namespace game
