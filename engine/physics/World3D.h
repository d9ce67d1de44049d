// Internal: the Bullet world of one engine, the bookkeeping of bodies and colliders, the
// transform sync both ways, the per-step contact and trigger pairs and their callbacks.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PairDispatch.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsTypes.h"

static_assert(sizeof(btScalar) == sizeof(float), "the physics layer is built on single-precision Bullet");

namespace eng {
class Collider;
class Rigidbody;
class Transform;
}  // namespace eng

namespace eng::detail {

struct BodyRecord;

/// Triangles of a static mesh collider, scaled; Bullet's mesh shape points into them.
struct MeshStorage {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

/// What the world knows about one enabled collider.
struct ColliderRecord {
  Collider* collider = nullptr;
  uint64_t key = 0;
  BodyRecord* body = nullptr;  // the body it moves with (solids are compound children)
  int child = -1;              // index among the body's solids
  bool trigger = false;        // as built
  bool dirty = false;
  bool onBodyObject = false;   // on the same object as its body
  size_t listIndex = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshStorage> mesh;
  std::unique_ptr<btCollisionObject> object;  // own object: static colliders, triggers on bodies
  bool objectInWorld = false;
  btTransform shapeLocal = btTransform::getIdentity();  // shape frame in the collider's frame
  btTransform toBody = btTransform::getIdentity();      // shape frame in the body's frame
  Vec3 bakedScale{1, 1, 1};
  uint64_t chain = 0;  // hash of the transforms up to the body (or the root, when static)
};

/// What the world knows about one enabled rigid body.
struct BodyRecord {
  Rigidbody* rb = nullptr;
  uint64_t key = 0;
  size_t listIndex = 0;
  bool dirty = false;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  uint64_t chain = 0;
  btVector3 preVelocity{0, 0, 0};
  bool hasTargetPosition = false, hasTargetRotation = false;
  Vec3 targetPosition;
  Quat targetRotation;
  bool movedThisStep = false;
};

class World3D {
 public:
  World3D();
  ~World3D();
  World3D(const World3D&) = delete;
  World3D& operator=(const World3D&) = delete;

  /// The world of the running engine, or null.
  static World3D* Current();
  static void SetCurrent(World3D* world);

  /// One fixed step: structure, transforms in, simulate, transforms out, callbacks.
  void Step(float dt);
  /// Brings the Bullet world up to date with the scene (before queries).
  void Prepare();

  void AddCollider(Collider& c);
  /// Ends the collider's pairs (with exit callbacks when `notify`) and forgets it.
  void RemoveCollider(Collider& c, bool notify = true);
  void ColliderChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodySettingsChanged(Rigidbody& rb);
  void BodyKinematicChanged(Rigidbody& rb);

  bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit,
               std::vector<RaycastHit>* all);

  /// While a scene is being torn down, colliders leave without exit callbacks.
  void SetUnloading(bool unloading) { unloading_ = unloading; }

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersIgnore(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && ((ignoreMask_[a] >> b) & 1u);
  }
  /// Whether any two layers ignore each other (most scenes: none, and no check is needed).
  bool anyLayerIgnored() const { return anyIgnored_; }

  // For tests and the debug overlay.
  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }
  int TouchingPairsOf(const Collider& c) const;
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  /// The Bullet body of an enabled Rigidbody, built first if it is waiting; null if none.
  btRigidBody* BulletBodyOf(Rigidbody& rb);

  static constexpr int kColliderTag = 1;
  static constexpr int kBodyTag = 2;
  static ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex);
  int LayerOf(const btCollisionObject* o) const;

 private:
  static BodyRecord* FindBody(const Collider& c);
  void MarkDirty(ColliderRecord* r);
  void MarkDirty(BodyRecord* b);
  void Flush();
  void ResolveCollider(ColliderRecord& r);
  void BuildShape(ColliderRecord& r, bool forDynamicBody);
  void DetachFromBody(ColliderRecord& r);
  void RemoveOwnObject(ColliderRecord& r);
  void RebuildBody(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b);
  void ApplyKinematic(BodyRecord& b);
  void MoveAttachedTriggers(BodyRecord& b);
  void SyncFromTransforms();
  void WriteBack();
  void CollectPairs();
  bool Reportable(const ColliderRecord* c0, const ColliderRecord* c1, bool trigger) const;

  /// The 3D side of the pair callbacks (see PairDispatch.h).
  struct Side {
    using Collider = eng::Collider;
    using Collision = eng::Collision;
    using Stored = Collision::Stored;
    static Rigidbody* BodyOf(const Collider& c);
    static Vec3 VelocityOf(const Collider& c);
    static constexpr PairCallbacks<Collider&> kTrigger{&Component::OnTriggerEnter, &Component::OnTriggerStay,
                                                       &Component::OnTriggerExit};
    static constexpr PairCallbacks<const Collision&> kContact{
        &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};
    static void Complete(Collision& col);
  };

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  btEmptyShape emptyShape_;

  std::vector<ColliderRecord*> colliders_;
  std::vector<BodyRecord*> bodies_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<std::unique_ptr<btCollisionShape>> deadShapes_;  // kept until bodies are rebuilt
  std::vector<std::unique_ptr<MeshStorage>> deadMeshes_;
  std::vector<std::unique_ptr<btCompoundShape>> deadCompounds_;

  PairTracker<Collision::Stored> tracker_;
  PairDispatcher<Side> callbacks_{tracker_};
  bool unloading_ = false;
  bool stepping_ = false;
  bool aabbsStale_ = false;
  Vec3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = false;
  uint32_t ignoreMask_[32] = {};
  bool anyIgnored_ = false;
};

}  // namespace eng::detail
