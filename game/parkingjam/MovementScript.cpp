/*
 * Drives one car from its parking place to the end of the road, first as a physics body and then
 * by tweens. SetUp works out an exit point and a list of leg times for each end of the car. The
 * direction flags are set from outside, and Update turns them into velocity until a trigger or
 * collision callback stops the car, makes it wait or hands it to Leave. Leave picks an exit and
 * starts a chain in which RouteStep runs again through tween callbacks. boundaryFlag marks the
 * change between the two phases.
 */
#include "game/parkingjam/MovementScript.h"

#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Waypoints.h"
#include "game/parkingjam/Hurdle.h"
#include "game/core/Effects.h"
#include "game/parkingjam/ParkingJamLevel.h"
#include "game/parkingjam/ReactionPicture.h"
#include "game/parkingjam/StayScript.h"
#include "game/parkingjam/Tutorial.h"

namespace game {

using eng::GameObject;
using eng::RigidbodyConstraints;
using eng::Vec3;

namespace {

enum class Side { PosZ, PosX, NegZ, NegX };

Side Opposite(Side s) {
  switch (s) {
    case Side::PosZ: return Side::NegZ;
    case Side::NegZ: return Side::PosZ;
    case Side::PosX: return Side::NegX;
    case Side::NegX: return Side::PosX;
  }
  return Side::PosZ;
}

Vec3 LocalPos(const eng::Ref<GameObject>& o) { return o ? o->transform().localPosition() : Vec3{}; }

}  // namespace

void MovementScript::Awake() { SetUp(); }

// Fills indexArr, time1 and time2, which Leave and RouteStep depend on. A car with no direction
// flag returns halfway, its body kinematic but its exits not worked out.
void MovementScript::SetUp() {
  rb = GetComponent<eng::Rigidbody>();
  // A parked car stands still in its rest pose: its animator sleeps until the car is first
  // bumped (the trigger wakes it), which saves two dozen idle animators a frame.
  if (auto* animator = GetComponent<eng::Animator>()) animator->SetEnabled(false);
  audioSrc = &gameObject();
  // The exit points are placed in fixed car-park coordinates below, so their holder is detached
  // and its offset and turn cleared; under a moving parent they would move too.
  if (GameObject* p = pointsObj.Get()) {
    p->transform().SetParent(nullptr, false);
    p->transform().SetLocalPosition({0, 0, 0});
    p->transform().SetLocalRotation(eng::Quat::Identity());
  }
  if (rb) {
    rb->SetIsKinematic(true);
    using C = RigidbodyConstraints;
    // Only the driving axis stays free, so a bump can neither turn the car nor push it sideways.
    if (OnXAxis())
      rb->SetConstraints(C::FreezePositionY | C::FreezePositionZ | C::FreezeRotation);
    else if (OnZAxis())
      rb->SetConstraints(C::FreezePositionX | C::FreezePositionY | C::FreezeRotation);
  }

  // The exit points and their routes. The first of +Z, -Z, +X, -X decides.
  Side front;
  if (forwardAlongPositiveZ) front = Side::PosZ;
  else if (forwardAlongNegativeZ) front = Side::NegZ;
  else if (forwardAlongPositiveX) front = Side::PosX;
  else if (forwardAlongNegativeX) front = Side::NegX;
  else return;
  const Vec3 c = transform().localPosition();
  auto wall = [&](int i) { return i < static_cast<int>(parkingWalls.size()) ? LocalPos(parkingWalls[i]) : Vec3{}; };
  const float fbd = FrontBackpointDistance;
  struct Exit {
    Vec3 position;
    float yaw;
    int firstWaypoint;
  };
  // An exit lies fbd beyond the wall on its side, in line with the car and shifted by s. With the
  // default 24, a wall at x = 50 and a car at z = 7, PosX gives x = 74, z = 7 and a route from
  // waypoint 1. Leaving by +Z uses the longest route, from waypoint 0.
  auto exitFor = [&](Side side, float s) -> Exit {
    switch (side) {
      case Side::PosZ: { Vec3 w = wall(0); return {{c.x + s, w.y, w.z + fbd}, 90, 0}; }
      case Side::PosX: { Vec3 w = wall(3); return {{w.x + fbd, w.y, c.z + s}, 180, 1}; }
      case Side::NegZ: { Vec3 w = wall(1); return {{c.x + s, w.y, w.z - fbd}, -90, 2}; }
      case Side::NegX: { Vec3 w = wall(2); return {{w.x - fbd, w.y, c.z + s}, 0, 3}; }
    }
    return {};
  };
  Side back = Opposite(front);
  // Only the rear exit is shifted. A car facing +X has NegX as its back, so with the default 14
  // and the car at z = 7 that exit lies at z = -7.
  float backShift = (back == Side::PosZ || back == Side::NegX) ? -BackPointReverseDistance : BackPointReverseDistance;
  Exit exits[2] = {exitFor(front, 0), exitFor(back, backShift)};
  indexArr.assign(2, 0);
  for (int e = 0; e < 2; ++e) {
    if (e < static_cast<int>(points.size()) && points[e]) {
      points[e]->transform().SetLocalPosition(exits[e].position);
      points[e]->transform().SetLocalRotation(eng::Quat::Euler(0, exits[e].yaw, 0));
    }
    indexArr[e] = exits[e].firstWaypoint;
    std::vector<float>& times = e == 0 ? time1 : time2;
    times.clear();
    Vec3 from = exits[e].position;
    // Leg 0 runs from the exit point to the first waypoint, so the times are indexed from 0
    // wherever the route starts. With the defaults a leg of 87 units takes 87 / 174 * 0.65 = 0.325
    // s, which keeps the speed equal on all legs.
    for (int i = exits[e].firstWaypoint; i < static_cast<int>(waypointsArr.size()); ++i) {
      Vec3 to = LocalPos(waypointsArr[i]);
      times.push_back(Vec3::Distance(from, to) / VehicleMoveSpeed * VehicleMoveTime);
      from = to;
    }
  }
}

void MovementScript::Update() {
  // Velocity is written again each frame, so the car keeps driving until startMoving is cleared.
  // At speed 1 and a fixed step of 0.02 s it is 1.1 units a second. If both direction flags are
  // set, forward wins.
  if (startMoving && rb) {
    rb->SetIsKinematic(false);
    Vec3 dir = transform().forward();
    if (!MoveForward && MoveBackward) dir = -dir;
    if (MoveForward || MoveBackward) rb->SetVelocity(dir * (speed * 55.0f * eng::Time::fixedDeltaTime()));
  }
  // Restarts a car that CheckLane stopped. Its direction flag is still set, so it sets off in the
  // first frame that finds the lane free; stayBool then goes back to true and ends the polling.
  if (!stayBool) {
    if (MoveForward && !LaneBusy(0)) {
      startMoving = true;
      if (rb) rb->SetIsKinematic(false);
      stayBool = true;
    }
    if (MoveBackward && !LaneBusy(1)) {
      startMoving = true;
      if (rb) rb->SetIsKinematic(false);
      stayBool = true;
    }
  }
}

// The zone sits on the exit point's first child. A missing point, child or StayScript counts as a
// free lane.
bool MovementScript::LaneBusy(int exit) const {
  if (exit >= static_cast<int>(points.size()) || !points[exit]) return false;
  eng::Transform& p = points[exit]->transform();
  if (p.childCount() == 0) return false;
  StayScript* zone = p.GetChild(0)->gameObject().GetComponent<StayScript>();
  return zone && zone->stayFlag;
}

// Leaves MoveForward and MoveBackward set: Update needs them to restart a waiting car.
void MovementScript::Stop() {
  startMoving = false;
  if (rb) rb->SetIsKinematic(true);
}

void MovementScript::PlayRandom(const std::vector<eng::Ref<GameObject>>& list) {
  int i = eng::Random::Range(0, 4);
  if (i < static_cast<int>(list.size())) ReactionPicture::PlayReaction(list[i].Get());
}

void MovementScript::CheckLane() {
  for (int e = 0; e < 2; ++e) {
    bool drive = e == 0 ? MoveForward : MoveBackward;
    if (drive && LaneBusy(e)) {
      Stop();
      PlayRandom(angryEmojies);
      ReactionPicture::Show(&gameObject(), "angry");
      // Hands the car to the restart in Update. Stop alone would leave it standing until the next
      // swipe.
      stayBool = false;
    }
  }
}

void MovementScript::OnTriggerEnter(eng::Collider& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag("parkingTag")) {
    CheckLane();
  } else if (o.CompareTag("parking")) {
    fx::PlayOneShot(audioSrc.Get(), parkSound);
    PlayRandom(happyEmojies);
    fx::AnimatorTrigger(&o, "parking");
    ReactionPicture::Show(&gameObject(), "happy");
    if (ParkingJamLevel::instance) {
      // Counted before the check, so that the last car is included in it.
      ParkingJamLevel::instance->vehiclesParked += 1;
      ParkingJamLevel::instance->CheckCompletionStatus();
    }
  } else if (o.CompareTag("boundaries") && !boundaryFlag) {
    Leave();
  }
}

void MovementScript::PlaceImpactEffect() {
  GameObject* fx = explosionEffect.Get();
  if (!fx) return;
  // A forward bump puts the effect at the front, a backward one at the rear. This comes first
  // because the world position read below places the spark picture.
  if (MoveForward) fx->transform().SetLocalPosition({0, -0.95f, frontExplosionEffectDist});
  else if (MoveBackward) fx->transform().SetLocalPosition({0, -0.95f, -backExplosionEffectDist});
  ReactionPicture::PlayReaction(fx);
  Vec3 at = fx->transform().position();
  ReactionPicture::Show(&gameObject(), "spark", &at);
}

void MovementScript::OnCollisionEnter(const eng::Collision& collision) {
  GameObject& other = collision.gameObject();
  if (other.CompareTag("Hurdle") && !boundaryFlag) {
    HitHurdle(other);
  } else if (other.CompareTag("Draggable") || other.CompareTag("Hurdle")) {
    MovementScript* otherCar = other.CompareTag("Draggable") ? other.GetComponent<MovementScript>() : nullptr;
    // A car that is not driving only stops, so when two cars meet the parked one adds no second
    // bump reaction. The same goes for meeting a car already on its route, and for a hurdle met
    // after the boundary, where otherCar is null.
    if (!otherCar || !startMoving || otherCar->boundaryFlag) Stop();
    else HitCar(other, *otherCar);
  } else if (other.CompareTag("granny")) {
    HitPedestrian(other);
  }
}

void MovementScript::HitHurdle(GameObject& other) {
  fx::PlayOneShot(audioSrc.Get(), hitSound);
  PlaceImpactEffect();
  const char* reaction = nullptr;
  if (Hurdle* h = other.GetComponent<Hurdle>()) {
    // A car on the z axis looks at the hurdle's x flags, and the other way round. With neither
    // flag set, reaction stays null and the hurdle is not animated.
    if (OnZAxis()) reaction = h->forwardAlongNegativeX ? "left" : (h->forwardAlongPositiveX ? "right" : nullptr);
    else reaction = h->forwardAlongPositiveZ ? "left" : (h->forwardAlongNegativeZ ? "right" : nullptr);
  } else {
    reaction = "right";
  }
  if (reaction) fx::AnimatorTrigger(&other, reaction);
  ReversingAfterCollision();
  Stop();
}

void MovementScript::HitCar(GameObject& other, MovementScript& otherCar) {
  if (!boundaryFlag) fx::PlayOneShot(audioSrc.Get(), hitSound);
  int i = eng::Random::Range(0, 4);
  if (i < static_cast<int>(otherCar.angryEmojies.size())) ReactionPicture::PlayReaction(otherCar.angryEmojies[i].Get());
  if (GameObject* a = otherCar.arm.Get()) a->SetActive(true);
  ReactionPicture::Show(&other, "angry");
  ReactionPicture::Show(&other, "fist");
  PlaceImpactEffect();
  // The bumped car's reaction, by this car's axis and the other's first set flag.
  static const char* const kZ[4] = {"left", "right", "back", "front"};
  static const char* const kX[4] = {"front", "back", "left", "right"};
  // Picks the column for both tables. If the other car faces +X the column is 1: hit by a car on
  // the z axis it plays "right", by one on the x axis "back". With no flag set, no trigger is
  // sent.
  int column = otherCar.forwardAlongNegativeX   ? 0
               : otherCar.forwardAlongPositiveX ? 1
               : otherCar.forwardAlongPositiveZ ? 2
               : otherCar.forwardAlongNegativeZ ? 3
                                                : -1;
  if (column >= 0 && OnZAxis()) fx::AnimatorTrigger(&other, kZ[column]);
  else if (column >= 0 && OnXAxis()) fx::AnimatorTrigger(&other, kX[column]);
  ReversingAfterCollision();
  Stop();
}

void MovementScript::HitPedestrian(GameObject& other) {
  // Update must stop writing velocity, or it would overwrite the throw. The body must also be
  // dynamic and unconstrained, because a kinematic body ignores forces and a frozen y would block
  // the upward impulse.
  startMoving = false;
  if (rb) {
    rb->SetIsKinematic(false);
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->AddForce(Vec3::Up() * 20.0f, eng::ForceMode::Impulse);
  }
  if (ParkingJamLevel::instance) ParkingJamLevel::instance->CheckFailStatus();
  if (Waypoints* walker = other.GetComponent<Waypoints>()) walker->stopMove = true;
  fx::AnimatorTrigger(&other, "stop");
}

// Moves the car at once, without a tween. A car facing -X that drove forward has d = -3 by
// default, so p.x -= d adds 3, away from what it hit.
void MovementScript::ReversingAfterCollision() {
  if (!MoveForward && !MoveBackward) return;
  float d = MoveForward ? -reverseDistance : reverseDistance;  // against the way it drove
  Vec3 p = transform().localPosition();
  if (forwardAlongPositiveX) p.x += d;
  else if (forwardAlongNegativeX) p.x -= d;
  else if (forwardAlongPositiveZ) p.z += d;
  else if (forwardAlongNegativeZ) p.z -= d;
  else return;
  transform().SetLocalPosition(p);
}

void MovementScript::Leave() {
  boundaryFlag = true;
  if (Tutorial::instance) Tutorial::instance->OnCarLeft(Tutorial::CarIndex(gameObject().name()));
  fx::PlayOneShot(audioSrc.Get(), skidSound);
  fx::Show(engineSound.Get());
  fx::Show(tyresTrail.Get());
  // The movement flags are cleared and the body made kinematic before the tweens start; otherwise
  // Update would keep driving the car against them.
  startMoving = false;
  if (rb) rb->SetIsKinematic(true);
  MoveForward = false;
  MoveBackward = false;
  // Cars on the road out are moved by tweens and never push each other; keeping their pairs
  // out of the contact search saves the cost of the queue at the end of the road (two
  // kinematic bodies report no contact anyway).
  gameObject().SetLayer(kLeavingLayer);
  eng::Physics::IgnoreLayerCollision(kLeavingLayer, kLeavingLayer, true);

  GameObject* front = points.size() > 0 ? points[0].Get() : nullptr;
  GameObject* back = points.size() > 1 ? points[1].Get() : nullptr;
  if (!front || !back || indexArr.size() < 2) return;
  Vec3 here = transform().position();
  // The nearer exit decides, since the direction flags are already cleared. With 24 to the front
  // exit and 60 to the back one this is true; a tie takes the back route.
  leavingForward_ = !(Vec3::Distance(here, back->transform().position()) <=
                      Vec3::Distance(here, front->transform().position()));
  GameObject* exit = leavingForward_ ? front : back;
  waypointIndex = indexArr[leavingForward_ ? 0 : 1];
  timeIndex = 0;
  eng::Ref<MovementScript> self(this);
  fx::TweenPosition(&gameObject(), exit->transform().position(), 0.25f);
  float yaw = exit->transform().eulerAngles().y;
  // Both tweens last 0.25 s, but only the turn carries the callback, so the route starts once. The
  // callback tests self in case the car is gone by then.
  fx::TweenLocalRotation(&gameObject(), {0, yaw, 0}, 0.25f, [self] {
    if (self) self->RouteStep();
  });
}

void MovementScript::RouteStep() {
  const std::vector<float>& times = leavingForward_ ? time1 : time2;
  // With four waypoints, a route from index 1 drives to 1, 2 and 3, and the call that finds index
  // 4 ends it here.
  if (waypointIndex >= static_cast<int>(waypointsArr.size())) {
    if (rb) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    fx::SetAudioSourceEnabled(audioSrc.Get(), false);
    hitSound = {};
    parkSound = {};
    skidSound = {};
    fx::Show(engineSound.Get(), false);
    // Out of play for good: it leaves the physics world and its animator rests, so a car
    // park that has emptied costs nothing more per frame.
    for (eng::Collider* c : gameObject().GetComponents<eng::Collider>()) c->SetEnabled(false);
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetEnabled(false);
  } else if (GameObject* wp = waypointsArr[waypointIndex].Get()) {
    float duration = timeIndex < static_cast<int>(times.size()) ? times[timeIndex] : 0.0f;
    eng::Ref<MovementScript> self(this);
    // The position tween carries the chain; the short turn beside it has no callback. A leg
    // without a stored time gets 0 s.
    fx::TweenPosition(&gameObject(), wp->transform().position(), duration, [self] {
      if (self) self->RouteStep();
    });
    fx::TweenLocalRotation(&gameObject(), wp->transform().eulerAngles(), 0.1f);
  }
  waypointIndex += 1;
  timeIndex += 1;
}

// The strings are the names the engine is given, so they need not follow a rename in C++.
void MovementScript::Reflect(eng::TypeBuilder<MovementScript>& t) {
  t.Field("speed", &MovementScript::speed)
      .Field("reverseDistance", &MovementScript::reverseDistance)
      .Field("frontExplosionEffectDist", &MovementScript::frontExplosionEffectDist)
      .Field("backExplosionEffectDist", &MovementScript::backExplosionEffectDist)
      .Field("forwardAlongPositiveX", &MovementScript::forwardAlongPositiveX)
      .Field("forwardAlongNegativeX", &MovementScript::forwardAlongNegativeX)
      .Field("forwardAlongPositiveZ", &MovementScript::forwardAlongPositiveZ)
      .Field("forwardAlongNegativeZ", &MovementScript::forwardAlongNegativeZ)
      .Field("MoveForward", &MovementScript::MoveForward)
      .Field("MoveBackward", &MovementScript::MoveBackward)
      .Field("startMoving", &MovementScript::startMoving)
      .Field("hitSound", &MovementScript::hitSound)
      .Field("parkSound", &MovementScript::parkSound)
      .Field("skidSound", &MovementScript::skidSound)
      .Field("audioSrc", &MovementScript::audioSrc)
      .Field("engineSound", &MovementScript::engineSound)
      .Field("pointsObj", &MovementScript::pointsObj)
      .Field("arm", &MovementScript::arm)
      .Field("explosionEffect", &MovementScript::explosionEffect)
      .Field("tyresTrail", &MovementScript::tyresTrail)
      .Field("waypointsArr", &MovementScript::waypointsArr)
      .Field("points", &MovementScript::points)
      .Field("parkingWalls", &MovementScript::parkingWalls)
      .Field("boundaryFlag", &MovementScript::boundaryFlag)
      .Field("indexArr", &MovementScript::indexArr)
      .Field("angryEmojies", &MovementScript::angryEmojies)
      .Field("happyEmojies", &MovementScript::happyEmojies)
      .Field("time1", &MovementScript::time1)
      .Field("time2", &MovementScript::time2)
      .Field("waypointIndex", &MovementScript::waypointIndex)
      .Field("timeIndex", &MovementScript::timeIndex)
      .Field("rb", &MovementScript::rb)
      .Field("stayBool", &MovementScript::stayBool)
      .Field("FrontBackpointDistance", &MovementScript::FrontBackpointDistance)
      .Field("BackPointReverseDistance", &MovementScript::BackPointReverseDistance)
      .Field("VehicleMoveSpeed", &MovementScript::VehicleMoveSpeed)
      .Field("VehicleMoveTime", &MovementScript::VehicleMoveTime)
      .Method("RouteStep", &MovementScript::RouteStep)
      .Method("ReversingAfterCollision", &MovementScript::ReversingAfterCollision);
}

}  // namespace game
