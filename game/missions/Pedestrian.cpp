/*
 * Moves a pedestrian along linked waypoints. Each frame Update steps forward on the current
 * heading and then turns part of the way to the target; entering the target's trigger hands over
 * to the next waypoint. The two destroy methods share isDestroyed, so the first one called wins.
 */
#include "game/missions/Pedestrian.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "game/missions/PedestrianSystemManager.h"
#include "game/missions/Waypoint.h"

namespace game {

void Pedestrian::Start() {
  if (eng::Animator* a = GetComponent<eng::Animator>())
    a->SetInteger("MoveState", movementType == MovementType::WALK ? 1 : 2);
}

void Pedestrian::Update() {
  float dt = eng::Time::deltaTime();
  float v = movementType == MovementType::WALK ? walkSpeed : runSpeed;
  eng::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (v * dt));
  // Without a target the pedestrian keeps walking straight ahead.
  if (eng::Transform* goal = target.Get()) {
    eng::Vec3 to = goal->position() - t.position();
    // Closer than 0.0001 units there is no usable direction, so the heading stays.
    if (to.SqrMagnitude() < 1e-8f) return;
    eng::Quat look = eng::Quat::LookRotation(to, t.up());
    // Clearing x and z and normalizing leaves only the turn about the vertical axis, so a higher
    // or lower waypoint does not tilt the body.
    look.x = 0;
    look.z = 0;
    look = look.Normalized();
    // With rotationSpeed 1 and a frame of 0.02 s this covers 2% of the remaining angle; the clamp
    // keeps a long frame from overshooting.
    t.SetRotation(eng::Quat::Slerp(t.rotation(), look, std::clamp(rotationSpeed * dt, 0.0f, 1.0f)));
  }
}

void Pedestrian::OnTriggerEnter(eng::Collider& other) {
  if (!other.gameObject().CompareTag("Waypoint")) return;
  eng::Transform* goal = target.Get();
  // Other waypoints crossed on the way are ignored.
  if (!goal || &goal->gameObject() != &other.gameObject()) return;
  Waypoint* w = other.gameObject().GetComponent<Waypoint>();
  target = w ? w->GetNextWaypoint() : nullptr;
}

void Pedestrian::DestroyPedestrian(PedestrianSystemManager* pedestrianSystem) {
  if (isDestroyed) return;
  // Set first, so a repeated call cannot lower the count twice.
  isDestroyed = true;
  if (pedestrianSystem) pedestrianSystem->curPedestiansSpawned -= 1;
  eng::GameObject::Destroy(&gameObject());
}

void Pedestrian::DestroyPedestrianByCar() {
  if (isDestroyed) return;
  isDestroyed = true;
  if (eng::GameObject* doll = RagDoll.Get())
    eng::GameObject::Instantiate(doll, transform().position(), transform().rotation());
  eng::GameObject::Destroy(&gameObject());
}

void Pedestrian::Reflect(eng::TypeBuilder<Pedestrian>& t) {
  t.Field("movementType", &Pedestrian::movementType)
      .Field("target", &Pedestrian::target)
      .Field("walkSpeed", &Pedestrian::walkSpeed)
      .Field("runSpeed", &Pedestrian::runSpeed)
      .Field("rotationSpeed", &Pedestrian::rotationSpeed)
      .Field("isDestroyed", &Pedestrian::isDestroyed)
      .Field("RagDoll", &Pedestrian::RagDoll)
      .Method("DestroyPedestrianByCar", &Pedestrian::DestroyPedestrianByCar);
}

}  // namespace game
