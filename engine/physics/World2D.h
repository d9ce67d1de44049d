// Internal: the Box2D world of one engine, with the same bookkeeping as the 3D world:
// bodies, colliders as fixtures, wheel joints, transform sync both ways, per-step pairs
// and their callbacks.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "engine/physics/PairDispatch.h"
#include "engine/physics/PairTracker.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
class WheelJoint2D;
class Transform;
}  // namespace eng

namespace eng::detail {

struct Body2DRecord;

// Bookkeeping for one registered collider. Once resolved, it has either body, when a Rigidbody2D
// carries it, or own, when it stands alone.
struct Collider2DRecord {
  Collider2D* collider = nullptr;
  uint64_t key = 0;
  Body2DRecord* body = nullptr;
  b2Body* own = nullptr;  // the static body of a collider without a Rigidbody2D
  // Box2D owns the fixtures; these pointers die with the body they sit on.
  std::vector<b2Fixture*> fixtures;
  bool trigger = false;
  bool dirty = false;
  bool onBodyObject = false;
  size_t listIndex = 0;
  // Hash of the transforms seen at the last build or sync; a different value means the object was
  // moved.
  uint64_t chain = 0;
  // Scale built into the fixtures, compared later to see whether they must be rebuilt.
  Vec3 bakedScale{1, 1, 1};
};

// Bookkeeping for one Rigidbody2D; body stays null until a flush builds it.
struct Body2DRecord {
  Rigidbody2D* rb = nullptr;
  uint64_t key = 0;
  b2Body* body = nullptr;
  std::vector<Collider2DRecord*> colliders;
  bool dirty = false;
  // Set when shapes, type or the rotation lock change, since Box2D then replaces the configured
  // mass.
  bool massDirty = false;
  size_t listIndex = 0;
  uint64_t chain = 0;
  // State from just before the last step: the velocity for callbacks, the position for frozen
  // axes.
  b2Vec2 preVelocity{0, 0};
  b2Vec2 prePosition{0, 0};
  // target has meaning only while this is set; the sync applies it once and clears the flag.
  bool hasTarget = false;
  Vec2 target;
};

// wheel is null while a needed body is missing; AddBody then queues the joint again.
struct Joint2DRecord {
  WheelJoint2D* joint = nullptr;
  b2WheelJoint* wheel = nullptr;
  bool dirty = false;
  bool reported = false;  // a missing body was logged once
  size_t listIndex = 0;
};

// Owns the records and the Box2D world but not the components, which must be removed before they
// die.
class World2D {
 public:
  World2D();
  ~World2D();
  World2D(const World2D&) = delete;
  World2D& operator=(const World2D&) = delete;

  static World2D* Current();
  static void SetCurrent(World2D* world);

  void Step(float dt);
  void Prepare();

  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c, bool notify = true);
  void ColliderChanged(Collider2D& c);
  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void BodyChanged(Rigidbody2D& rb);
  void AddJoint(WheelJoint2D& j);
  void RemoveJoint(WheelJoint2D& j);
  // With rebuild false, a joint already built takes just its motor values.
  void JointChanged(WheelJoint2D& j, bool rebuild);

  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask);

  void SetUnloading(bool unloading) { unloading_ = unloading; }
  Vec2 gravity() const { return gravity_; }
  void SetGravity(Vec2 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  bool empty() const { return bodies_.empty() && colliders_.empty() && joints_.empty(); }

 private:
  static Body2DRecord* FindBody(const Collider2D& c);
  void MarkDirty(Collider2DRecord* r);
  void MarkDirty(Joint2DRecord* j);
  void Flush();
  void EnsureBody(Body2DRecord& b);
  void ApplyBodySettings(Body2DRecord& b);
  void ResetMass(Body2DRecord& b);
  void ResolveCollider(Collider2DRecord& r);
  void DestroyFixtures(Collider2DRecord& r);
  void CreateFixtures(Collider2DRecord& r, b2Body* target, b2Vec2 p, float angle);
  void ResolveJoint(Joint2DRecord& j);
  void DestroyJoint(Joint2DRecord& j);
  void SyncFromTransforms();
  void WriteBack();
  void CollectPairs();

  /// The 2D side of the pair callbacks (see PairDispatch.h).
  struct Side {
    using Collider = Collider2D;
    using Collision = Collision2D;
    using Stored = Collision2D::Stored;
    static Rigidbody2D* BodyOf(const Collider2D& c);
    static Vec2 VelocityOf(const Collider2D& c);
    static constexpr PairCallbacks<Collider2D&> kTrigger{&Component::OnTriggerEnter2D, &Component::OnTriggerStay2D,
                                                         &Component::OnTriggerExit2D};
    static constexpr PairCallbacks<const Collision2D&> kContact{
        &Component::OnCollisionEnter2D, &Component::OnCollisionStay2D, &Component::OnCollisionExit2D};
    static void Complete(Collision2D&) {}  // a 2D collision has nothing beyond the shared parts
  };

  // Declared before the record lists that point into it; its destructor frees bodies, fixtures and
  // joints.
  b2World world_;
  std::vector<Collider2DRecord*> colliders_;
  std::vector<Body2DRecord*> bodies_;
  std::vector<Joint2DRecord*> joints_;
  std::vector<Collider2DRecord*> dirtyColliders_;
  std::vector<Body2DRecord*> dirtyBodies_;
  std::vector<Joint2DRecord*> dirtyJoints_;
  PairTracker<Collision2D::Stored> tracker_;
  // Constructed from tracker_, so it has to stay declared after it.
  PairDispatcher<Side> callbacks_{tracker_};
  bool unloading_ = false;
  // True from the start of a step until its pairs are collected; Prepare does nothing meanwhile.
  bool stepping_ = false;
  // Repeats the gravity the constructor gives world_; keep both start values equal.
  Vec2 gravity_{0, -9.81f};
  bool queriesHitTriggers_ = false;
};

}  // namespace eng::detail
