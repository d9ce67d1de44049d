// A parked car: once swiped it drives straight along its axis under physics, waits for a
// busy lane, bumps and is set back, and after crossing the car-park edge follows the road
// around the car park to the exit, where it is counted. Hitting the pedestrian fails the level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace eng {
class GameObject;
class Rigidbody;
}

namespace game {

class MovementScript : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<MovementScript>& t);
  float speed = 1;
  float reverseDistance = 3;
  float frontExplosionEffectDist = 0;
  float backExplosionEffectDist = 0;
  bool forwardAlongPositiveX = false;
  bool forwardAlongNegativeX = false;
  bool forwardAlongPositiveZ = false;
  bool forwardAlongNegativeZ = false;
  bool MoveForward = false;
  bool MoveBackward = false;
  bool startMoving = false;
  /// One-shot clips; empty = none.
  eng::AudioClipRef hitSound, parkSound, skidSound;
  /// The car's own audio source (taken at set-up).
  eng::Ref<eng::GameObject> audioSrc;
  eng::Ref<eng::GameObject> engineSound;
  eng::Ref<eng::GameObject> pointsObj;
  eng::Ref<eng::GameObject> arm;
  eng::Ref<eng::GameObject> explosionEffect;
  eng::Ref<eng::GameObject> tyresTrail;
  /// Road waypoints around the car park in driving order; entry 3 is the end of the road.
  std::vector<eng::Ref<eng::GameObject>> waypointsArr;
  /// Exit points: 0 for leaving forward, 1 for leaving backward (children of pointsObj).
  std::vector<eng::Ref<eng::GameObject>> points;
  /// Walls: 0 on the +Z side, 1 on -Z, 2 on -X, 3 on +X.
  std::vector<eng::Ref<eng::GameObject>> parkingWalls;
  bool boundaryFlag = false;
  std::vector<int> indexArr;
  std::vector<eng::Ref<eng::GameObject>> angryEmojies;
  std::vector<eng::Ref<eng::GameObject>> happyEmojies;
  std::vector<float> time1, time2;
  int waypointIndex = 0;
  int timeIndex = 0;
  eng::Ref<eng::Rigidbody> rb;
  bool stayBool = true;
  float FrontBackpointDistance = 24;
  float BackPointReverseDistance = 14;
  float VehicleMoveSpeed = 174;
  float VehicleMoveTime = 0.65f;
  /// Physics layer of the cars on the road out (they do not collide with each other).
  static constexpr int kLeavingLayer = 8;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnCollisionEnter(const eng::Collision& collision) override;

  bool OnXAxis() const { return forwardAlongPositiveX || forwardAlongNegativeX; }
  bool OnZAxis() const { return forwardAlongPositiveZ || forwardAlongNegativeZ; }
  /// The leaving route taken after crossing the edge (true = forward route).
  bool leavingForward() const { return leavingForward_; }
  /// Jumps back by reverseDistance against the way the car was driving.
  void ReversingAfterCollision();
  /// One step along the road (runs when a tween completes).
  void RouteStep();

 private:
  void SetUp();
  void Stop();
  bool LaneBusy(int exit) const;
  void CheckLane();
  void Leave();
  void PlaceImpactEffect();
  void PlayRandom(const std::vector<eng::Ref<eng::GameObject>>& list);
  void HitHurdle(eng::GameObject& other);
  void HitCar(eng::GameObject& other, MovementScript& otherCar);
  void HitPedestrian(eng::GameObject& other);
  bool leavingForward_ = true;
};

}  // namespace game
