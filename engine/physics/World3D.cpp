/*
 * Runs the 3D physics on a Bullet world and keeps it in step with the scene's transforms. Solid
 * colliders below a rigidbody are merged into that body's shape, while triggers and static
 * colliders get collision objects of their own. Changes queue records, and Flush resolves
 * colliders before it rebuilds bodies, freeing replaced shapes last. A step syncs moved transforms
 * in, simulates, writes moved bodies back and collects pairs before callbacks run. User pointers
 * and tags on the Bullet objects lead from contacts and ray hits back to the records.
 */
#include "engine/physics/World3D.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Receivers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeSink.h"
#include "engine/physics/WorldRecords.h"

namespace eng::detail {
namespace {

World3D* g_current = nullptr;

// Solid contacts count while the shapes are closer than this (as the usual engines' contact
// offset); trigger volumes count only while they overlap.
constexpr float kContactOffset = 0.01f;

btVector3 B(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion B(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Position and rotation only: scale is worked into the shapes by BuildShape, as Bullet poses have
// none.
btTransform PoseOf(const Transform& t) { return btTransform(B(t.rotation()), B(t.position())); }

// For a collider's own object this is the body a trigger rides on, or null for a static collider.
BodyRecord* BodyOfObject(const btCollisionObject* o) {
  if (o->getUserIndex() == World3D::kBodyTag) return static_cast<BodyRecord*>(o->getUserPointer());
  return static_cast<ColliderRecord*>(o->getUserPointer())->body;
}

// A kinematic body does not count, as the solver does not move it.
bool Dynamic(const ColliderRecord* r) { return r->body && !r->body->rb->isKinematic(); }

/// Which broad-phase pairs are worth a narrow phase: never two static colliders, never two
/// parts of one body, never layers told to ignore each other.
struct OverlapFilter final : btOverlapFilterCallback {
  const World3D* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    BodyRecord* ba = BodyOfObject(a);
    BodyRecord* bb = BodyOfObject(b);
    if (!ba && !bb) return false;
    // Also covers a trigger riding on a body, which would otherwise overlap its own body's solids
    // for good.
    if (ba == bb) return false;
    // With no layers ignored at all, the flag saves looking up both layers.
    return !world->anyLayerIgnored() || !world->LayersIgnore(world->LayerOf(a), world->LayerOf(b));
  }
};

/// Also checks the layer matrix each step (layers and the matrix may change at any time).
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const World3D* world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    // The overlap filter is asked when a pair forms, but a pair already in the cache is not put to
    // it again; this check is made for cached pairs too.
    return !world_->anyLayerIgnored() || !world_->LayersIgnore(world_->LayerOf(a), world_->LayerOf(b));
  }

 private:
  const World3D* world_;
};

// The absolute value of w is used because q and -q are the same rotation.
bool IsIdentity(const btTransform& t) {
  return t.getOrigin().fuzzyZero() && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-7f;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------

World3D::World3D() {
  // Built from the inside out: the dispatcher needs the configuration, and the world takes raw
  // pointers to all four parts.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  auto filter = std::make_unique<OverlapFilter>();
  filter->world = this;
  filter_ = std::move(filter);
  // The cache keeps only a raw pointer, so filter_ has to own the callback for as long as the
  // broad phase is used.
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(B(gravity_));
}

// Objects leave the Bullet world before their records free them, and record_ is nulled so that
// components outliving the world do not reach a deleted record.
World3D::~World3D() {
  if (g_current == this) g_current = nullptr;
  for (BodyRecord* b : bodies_) {
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
    delete b;
  }
  for (ColliderRecord* r : colliders_) {
    if (r->objectInWorld) world_->removeCollisionObject(r->object.get());
    r->collider->record_ = nullptr;
    delete r;
  }
  bodies_.clear();
  colliders_.clear();
  // Destroyed by hand before the members it points to: dispatcher, broad phase and solver must
  // still exist while it shuts down.
  world_.reset();
}

World3D* World3D::Current() { return g_current; }
void World3D::SetCurrent(World3D* world) { g_current = world; }

void World3D::SetGravity(Vec3 g) {
  gravity_ = g;
  world_->setGravity(B(g));
  for (BodyRecord* b : bodies_)
    if (b->body && !b->rb->isKinematic()) {
      // Bullet's own setGravity passes over sleeping bodies, so each built, non-kinematic body is
      // given its value here and woken.
      b->body->setGravity(b->rb->useGravity() ? B(g) : btVector3(0, 0, 0));
      b->body->activate(true);
    }
}

void World3D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Debug::LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                    std::to_string(b));
    return;
  }
  if (ignore) {
    // Stored both ways so LayersIgnore need not care about order: ignoring 3 and 5 sets bit 5 in
    // entry 3 and bit 3 in entry 5.
    ignoreMask_[a] |= 1u << b;
    ignoreMask_[b] |= 1u << a;
  } else {
    ignoreMask_[a] &= ~(1u << b);
    ignoreMask_[b] &= ~(1u << a);
  }
  anyIgnored_ = false;
  // Worked out afresh from all rows, because allowing one pair again says nothing about the
  // others.
  for (uint32_t m : ignoreMask_) anyIgnored_ = anyIgnored_ || m != 0;
  // Drop the contacts already found, so pairs that now ignore each other stop pushing at once
  // (the others are found again in the next step, before any callback).
  auto* cache = broadphase_->getOverlappingPairCache();
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i]->getBroadphaseHandle()) cache->cleanProxyFromPairs(objects[i]->getBroadphaseHandle(), dispatcher_.get());
}

// A body's object answers with the layer of the body's game object, whatever layers its child
// colliders are on; Reportable later looks at the colliders' own.
int World3D::LayerOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kBodyTag) return static_cast<BodyRecord*>(o->getUserPointer())->rb->gameObject().layer();
  return static_cast<ColliderRecord*>(o->getUserPointer())->collider->gameObject().layer();
}

// A compound's child index is also the index into `solids`, an order RebuildBody sets up. A body
// with a single plain shape ignores the index; no solids, or an index out of range, gives null.
ColliderRecord* World3D::ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(o->getUserPointer());
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (!b->compound) return b->solids[0];
  return childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()) ? b->solids[childIndex] : nullptr;
}

int World3D::TouchingPairsOf(const Collider& c) const { return tracker_.CountPairsOf(KeyOf(c.GetInstanceID())); }

// --- Registration from components ----------------------------------------------

void World3D::MarkDirty(ColliderRecord* r) { MarkOnce(r, dirtyColliders_); }

void World3D::MarkDirty(BodyRecord* b) { MarkOnce(b, dirtyBodies_); }

// Only makes and queues the record; shape and object come with the next Flush. A second call does
// nothing.
void World3D::AddCollider(Collider& c) {
  if (c.record_) return;
  auto* r = new ColliderRecord;
  r->collider = &c;
  r->key = KeyOf(c.GetInstanceID());
  AddListed(colliders_, r);
  c.record_ = r;
  MarkDirty(r);
}

void World3D::RemoveCollider(Collider& c, bool notify) {
  if (!c.record_) return;
  // End its pairs while the record still tells which body it moved with.
  tracker_.Kill(c.record_->key, [this, notify](const PairTracker<Collision::Stored>::Pair& p) {
    if (notify && !unloading_) callbacks_.DeliverPair(PairEvent::Exit, p, nullptr);
  });
  ColliderRecord* r = c.record_;
  // Read again because delivering the exits may already have removed this collider.
  if (!r) return;
  // A solid part marks its body dirty on leaving, so the next Flush builds that body's shape
  // without it.
  DetachFromBody(*r);
  RemoveOwnObject(*r);
  r->object.reset();
  // Not freed yet: the body or its compound can still point at this shape until Flush has rebuilt
  // it.
  if (r->shape) deadShapes_.push_back(std::move(r->shape));
  if (r->mesh) deadMeshes_.push_back(std::move(r->mesh));
  if (r->dirty) EraseValue(dirtyColliders_, r);
  SwapRemove(colliders_, r);
  c.record_ = nullptr;
  delete r;
}

void World3D::ColliderChanged(Collider& c) {
  if (c.record_) MarkDirty(c.record_);
}

void World3D::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto* b = new BodyRecord;
  b->rb = &rb;
  b->key = KeyOf(rb.GetInstanceID());
  AddListed(bodies_, b);
  rb.record_ = b;
  MarkDirty(b);
  // Colliders already in the world below this object now move with it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->record_) MarkDirty(c->record_);
}

// The Bullet body leaves the world before it is freed. Its colliders lose their link and are
// queued, to join a body further up or become static.
void World3D::RemoveBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  b->inWorld = false;
  for (ColliderRecord* r : b->solids) {
    r->body = nullptr;
    r->child = -1;
    MarkDirty(r);
  }
  for (ColliderRecord* r : b->triggers) {
    r->body = nullptr;
    MarkDirty(r);
  }
  if (b->compound) deadCompounds_.push_back(std::move(b->compound));
  b->body.reset();
  if (b->dirty) EraseValue(dirtyBodies_, b);
  SwapRemove(bodies_, b);
  rb.record_ = nullptr;
  delete b;
}

void World3D::BodySettingsChanged(Rigidbody& rb) {
  // A body not built yet needs nothing here, since RebuildBody applies the settings itself.
  if (rb.record_ && rb.record_->body) ApplyBodySettings(*rb.record_);
}

void World3D::BodyKinematicChanged(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b || !b->body) return;  // the flush builds it in its current state
  ApplyKinematic(*b);
  // Switching either way starts from rest, and move targets still pending are dropped.
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  b->hasTargetPosition = b->hasTargetRotation = false;
}

// --- Building ------------------------------------------------------------------

void World3D::Flush() {
  if (dirtyColliders_.empty() && dirtyBodies_.empty()) return;
  // Colliders first: they may join or leave bodies, which makes those bodies dirty.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    // Read by index, as the list may grow while it is being worked through.
    ColliderRecord* r = dirtyColliders_[i];
    r->dirty = false;
    ResolveCollider(*r);
  }
  dirtyColliders_.clear();
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyRecord* b = dirtyBodies_[i];
    b->dirty = false;
    RebuildBody(*b);
  }
  dirtyBodies_.clear();
  // Safe only after the rebuilds, which point the bodies at their new shapes. Shapes go before
  // meshes, because a triangle shape refers to its mesh's arrays.
  deadShapes_.clear();
  deadMeshes_.clear();
  deadCompounds_.clear();
}

BodyRecord* World3D::FindBody(const Collider& c) {
  // The nearest registered body upwards wins, starting at the collider's own object; null means a
  // static collider.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

void World3D::DetachFromBody(ColliderRecord& r) {
  if (!r.body) return;
  BodyRecord* b = r.body;
  // Only solids are part of the body's shape, so only losing one makes a rebuild necessary. A
  // trigger has its own object and just leaves the list.
  if (std::find(b->solids.begin(), b->solids.end(), &r) != b->solids.end()) {
    EraseValue(b->solids, &r);
    MarkDirty(b);
  } else {
    EraseValue(b->triggers, &r);
  }
  r.body = nullptr;
  r.child = -1;
}

void World3D::RemoveOwnObject(ColliderRecord& r) {
  // Takes the object out of the world but keeps it, so ResolveCollider can use it again.
  if (r.object && r.objectInWorld) world_->removeCollisionObject(r.object.get());
  r.objectInWorld = false;
}

namespace {

/// Bullet's shape of a collider, from what the collider says it is.
class BulletShape final : public ShapeSink3D {
 public:
  // Lower limit for box half extents and sphere radii, so zero sizes do not make degenerate
  // shapes.
  static constexpr float kMin = 1e-4f;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshStorage> mesh;

  void Box(Vec3 half) override {
    half = {std::max(half.x, kMin), std::max(half.y, kMin), std::max(half.z, kMin)};
    auto box = std::make_unique<btBoxShape>(B(half));
    // The margin sits inside the box; keep it smaller than thin boxes.
    float smallest = std::min({half.x, half.y, half.z});
    // A half extent of 1 keeps 0.04, while a thin side of 0.05 gets 0.01.
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    shape = std::move(box);
  }
  void Sphere(float radius) override { shape = std::make_unique<btSphereShape>(std::max(radius, kMin)); }
  void Capsule(int axis, float radius, float cylinder) override {
    // Bullet takes the height without the caps: radius 0.5 and cylinder 1 stand 2 high in all. Any
    // axis other than 0 and 1 means Z.
    if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1) shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    else shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  }
  void Hull(const std::vector<Vec3>& points) override {
    auto hull = std::make_unique<btConvexHullShape>();
    // `false` puts off the bounding box, which is worked out once after the last point instead of
    // for each.
    for (Vec3 v : points) hull->addPoint(B(v), false);
    hull->recalcLocalAabb();
    // Bullet adds a hull's margin outside its points, so a small one keeps the visible gap small.
    hull->setMargin(0.01f);
    shape = std::move(hull);
  }
  void Triangles(const std::vector<Vec3>& vertices, const std::vector<int>& triangles) override {
    auto m = std::make_unique<MeshStorage>();
    m->vertices.reserve(vertices.size());
    for (Vec3 v : vertices) m->vertices.push_back(B(v));
    m->indices = triangles;
    btIndexedMesh part;
    // Whole triangles only: a remainder of one or two indices is left out by the division.
    part.m_numTriangles = static_cast<int>(m->indices.size() / 3);
    // Bullet keeps these raw pointers, so the vectors must not change from here on, and the
    // storage must live as long as the shape. Moving the unique_ptr leaves the addresses as they
    // are.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
    // btVector3 carries a fourth, unused component, so the step from one vertex to the next is
    // larger than three floats.
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m->array.addIndexedMesh(part, PHY_INTEGER);
    shape = std::make_unique<btBvhTriangleMeshShape>(&m->array, true);
    mesh = std::move(m);
  }
};

}  // namespace

// Makes the collider's shape for its present scale. The shape can come out null when the collider
// describes nothing, which ResolveCollider checks.
void World3D::BuildShape(ColliderRecord& r, bool onBody) {
  Collider& c = *r.collider;
  Vec3 s = c.transform().lossyScale();
  r.bakedScale = s;
  // The old shape may still be in use by a body or by this collider's object, so it is parked
  // until the end of Flush.
  if (r.shape) deadShapes_.push_back(std::move(r.shape));
  if (r.mesh) deadMeshes_.push_back(std::move(r.mesh));
  BulletShape made;
  Vec3 center = c.DescribeShape(made, s, onBody);
  r.shape = std::move(made.shape);
  r.mesh = std::move(made.mesh);
  // The shape itself is centred on its origin; the collider's centre, with the scale applied,
  // becomes this offset.
  r.shapeLocal = btTransform(btQuaternion::getIdentity(), B(Vec3::Scale(center, s)));
}

// Decides between the two forms a collider can take: a part of its body's shape, or an object of
// its own. Which one applies can change with its trigger flag or its place in the hierarchy.
void World3D::ResolveCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  BodyRecord* nb = FindBody(c);
  const bool trigger = c.isTrigger_;
  // Leaves the old body before the new lists are filled, so a collider is not listed twice and its
  // former body gets rebuilt.
  DetachFromBody(r);
  BuildShape(r, nb != nullptr);
  r.trigger = trigger;
  r.onBodyObject = nb && &nb->rb->gameObject() == &c.gameObject();
  // Without a shape it stays out of the world, and SyncFromTransforms passes it over until it is
  // marked dirty again.
  if (!r.shape) {
    RemoveOwnObject(r);
    return;
  }
  // No object of its own here, or the collider would be in the world twice. RebuildBody does the
  // rest, since the body has just been marked.
  if (nb && !trigger) {
    RemoveOwnObject(r);
    r.body = nb;
    nb->solids.push_back(&r);
    MarkDirty(nb);
    if (!r.onBodyObject) r.chain = ChainHash(&c.transform(), &nb->rb->transform());
    return;
  }
  // Static colliders and triggers that ride on a body are objects of their own.
  if (!r.object) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setUserPointer(&r);
    r.object->setUserIndex(kColliderTag);
  }
  RemoveOwnObject(r);  // re-added below so the broad phase sees the new shape and flags
  r.object->setCollisionShape(r.shape.get());
  // A trigger on a body moves with it, hence kinematic; everything else that arrives here is
  // static.
  int flags = nb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found for the callbacks, but the solver does not act on them.
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  r.object->setFriction(c.friction_);
  r.object->setRestitution(c.bounciness_);
  btTransform pose = PoseOf(c.transform()) * r.shapeLocal;
  r.body = nb;
  if (nb) {
    nb->triggers.push_back(&r);
    // The place within the body's frame; MoveAttachedTriggers multiplies the body's pose by it to
    // get back to the world.
    r.toBody = PoseOf(nb->rb->transform()).inverse() * pose;
    r.chain = r.onBodyObject ? 0 : ChainHash(&c.transform(), &nb->rb->transform());
  } else {
    r.chain = ChainHash(&c.transform(), nullptr);
  }
  r.object->setWorldTransform(pose);
  r.object->setInterpolationWorldTransform(pose);
  // Bullet tests a pair only while at least one side is active. A static collider can sleep and
  // leave that to the other side, while a trigger on a body stays awake.
  r.object->forceActivationState(nb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Group and mask let everything through, because the overlap filter makes the decision.
  world_->addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  r.objectInWorld = true;
}

// Puts the body's solids together into one shape and creates the Bullet body, or gives the
// existing one its new shape. An existing body keeps its velocities.
void World3D::RebuildBody(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  Transform& t = rb.transform();
  btTransform bodyPose = PoseOf(t);
  btTransform toLocal = bodyPose.inverse();
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord* r = b.solids[i];
    // ColliderOf depends on this number matching the child's place in the compound.
    r->child = static_cast<int>(i);
    if (r->onBodyObject) {
      r->toBody = r->shapeLocal;
    } else {
      // From the shape to its collider, to the world, and into the body's frame.
      r->toBody = toLocal * PoseOf(r->collider->transform()) * r->shapeLocal;
      r->chain = ChainHash(&r->collider->transform(), &t);
    }
  }
  // The body still points at the old compound until setCollisionShape below, so it is only parked.
  if (b.compound) deadCompounds_.push_back(std::move(b.compound));
  btCollisionShape* shape;
  if (b.solids.empty()) {
    shape = &emptyShape_;
  } else if (b.solids.size() == 1 && IsIdentity(b.solids[0]->toBody)) {
    // A single shape without offset is used directly. CollectPairs then knows that all points of a
    // manifold with it concern this one collider.
    shape = b.solids[0]->shape.get();
  } else {
    // The first argument asks for a bounding tree over the children, worth having only above eight
    // of them.
    b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
    for (ColliderRecord* r : b.solids) b.compound->addChildShape(r->toBody, r->shape.get());
    shape = b.compound.get();
  }
  bool created = false;
  if (!b.body) {
    // No motion state: SyncFromTransforms and WriteBack carry the poses themselves. The zero
    // inertia is a placeholder that ApplyKinematic replaces.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape, btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    b.body->setWorldTransform(bodyPose);
    b.body->setInterpolationWorldTransform(bodyPose);
    created = true;
  } else {
    // Out of the world before the shape changes, so that adding it again gives it a fresh
    // broad-phase box and no old contacts.
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.body->setCollisionShape(shape);
  }
  ApplyBodySettings(b);
  world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  ApplyKinematic(b);  // adding resets gravity and activation
  // Values set before the Bullet body existed are applied once, at creation; a rebuild must not
  // overwrite the speed the body has now.
  if (created && !rb.isKinematic_) {
    btVector3 lf = b.body->getLinearFactor(), af = b.body->getAngularFactor();
    // setLinearVelocity takes no notice of the linear factor, so frozen axes are zeroed by hand.
    b.body->setLinearVelocity(B(rb.pendingVelocity_) * lf);
    b.body->setAngularVelocity(B(rb.pendingAngularVelocity_) * af);
    b.body->applyCentralForce(B(rb.pendingForce_));
    b.body->applyTorque(B(rb.pendingTorque_));
    // Comes last because ApplyKinematic has just woken the body.
    if (rb.sleepRequested_) b.body->setActivationState(ISLAND_SLEEPING);
  }
  // Cleared for kinematic bodies too, so old requests do not turn up after a later rebuild.
  rb.pendingVelocity_ = rb.pendingAngularVelocity_ = rb.pendingForce_ = rb.pendingTorque_ = Vec3{};
  rb.sleepRequested_ = false;
  b.chain = ChainHash(&t, nullptr);
  MoveAttachedTriggers(b);
}

void World3D::ApplyBodySettings(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody* body = b.body.get();
  // A factor of 0 freezes an axis and 1 leaves it free.
  auto keep = [&](RigidbodyConstraints flag) { return HasFlag(rb.constraints_, flag) ? 0.0f : 1.0f; };
  using RC = RigidbodyConstraints;
  body->setLinearFactor({keep(RC::FreezePositionX), keep(RC::FreezePositionY), keep(RC::FreezePositionZ)});
  body->setAngularFactor({keep(RC::FreezeRotationX), keep(RC::FreezeRotationY), keep(RC::FreezeRotationZ)});
  // Drag d slows a body by e^(-d t); Bullet's damping c keeps (1 - c)^t of the velocity.
  auto damping = [](float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 0.999f); };
  // Drag 1 gives 1 - e^-1, about 0.63, so roughly 37% of the speed is left after a second.
  // Negative drag counts as 0, and the cap stops short of complete damping.
  body->setDamping(damping(rb.drag_), damping(rb.angularDrag_));
  // Bullet has one friction and one bounciness per body, so the first solid speaks for all of
  // them; without solids the defaults apply.
  const Collider* first = b.solids.empty() ? nullptr : b.solids[0]->collider;
  body->setFriction(first ? first->friction_ : 0.6f);
  body->setRestitution(first ? first->bounciness_ : 0.0f);
  if (rb.collisionDetection_ == CollisionDetectionMode::Continuous && !b.solids.empty()) {
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // For a box of 0.2 x 0.2 x 1 the smallest half extent is 0.1: moving more than 0.05 in a step
    // triggers a sweep with a sphere of radius 0.04.
    float smallest = std::min({half.x(), half.y(), half.z()});
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    // A threshold of zero turns the sweep off.
    body->setCcdMotionThreshold(0);
  }
  int flags = body->getFlags();
  // Adding a body to the world overwrites its gravity unless this flag is set.
  if (rb.useGravity_) flags &= ~BT_DISABLE_WORLD_GRAVITY;
  else flags |= BT_DISABLE_WORLD_GRAVITY;
  body->setFlags(flags);
  ApplyKinematic(b);
}

void World3D::ApplyKinematic(BodyRecord& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody* body = b.body.get();
  // Both flags are stripped first, so each branch starts from the same state whatever the body was
  // before.
  const int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic_) {
    body->setMassProps(0, btVector3(0, 0, 0));  // sets the static flag, replaced just below
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // Bullet derives a kinematic body's speed from how far its pose is from the interpolation
    // pose; making them equal means it starts at rest.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    // The empty shape cannot compute an inertia, so a body without solids keeps zero and does not
    // turn under torque.
    if (body->getCollisionShape() != &emptyShape_) body->getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
    body->setCollisionFlags(flags);
    body->setMassProps(rb.mass_, inertia);
    body->setGravity(rb.useGravity_ ? B(gravity_) : btVector3(0, 0, 0));
    // Bullet ignores ordinary state changes while deactivation is disabled; without the forced one
    // a formerly kinematic body could not fall asleep again.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  // The world-space tensor is derived from the mass properties just set and would otherwise be out
  // of date.
  body->updateInertiaTensor();
}

// Triggers on a body are separate objects, so whoever moves the body has to call this or they stay
// behind.
void World3D::MoveAttachedTriggers(BodyRecord& b) {
  if (b.triggers.empty() || !b.body) return;
  const btTransform& x = b.body->getWorldTransform();
  for (ColliderRecord* r : b.triggers)
    if (r->objectInWorld) {
      r->object->setWorldTransform(x * r->toBody);
      world_->updateSingleAabb(r->object.get());
    }
}

// --- Stepping ----------------------------------------------------------------------

void World3D::SyncFromTransforms() {
  for (BodyRecord* b : bodies_) {
    // Bodies not in the world yet are built by Flush at their transform's pose.
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rb;
    btRigidBody* body = b->body.get();
    b->movedThisStep = false;
    if (b->hasTargetPosition || b->hasTargetRotation) {
      btTransform x = body->getWorldTransform();
      // With only one of the two targets set, the other half of the pose stays as the body has it.
      if (b->hasTargetPosition) x.setOrigin(B(b->targetPosition));
      if (b->hasTargetRotation) x.setRotation(B(b->targetRotation));
      body->setWorldTransform(x);
      // A kinematic body keeps its old interpolation pose, from which Bullet works out a speed, so
      // it pushes what it meets. A dynamic one jumps without gaining speed.
      if (!rb.isKinematic_) {
        body->setInterpolationWorldTransform(x);
        body->activate(true);
      }
      b->hasTargetPosition = b->hasTargetRotation = false;
      // Tells WriteBack that this kinematic body moved by target, so its transform has yet to
      // follow.
      b->movedThisStep = true;
    } else {
      Transform& t = rb.transform();
      uint64_t h = ChainHash(&t, nullptr);
      if (h != b->chain) {
        // A script (or a tween) moved the object: the body jumps there.
        b->chain = h;
        btTransform x = PoseOf(t);
        body->setWorldTransform(x);
        // Both poses are set, even for kinematic bodies, so the jump is not read as speed.
        body->setInterpolationWorldTransform(x);
        if (!rb.isKinematic_) body->activate(true);
        world_->updateSingleAabb(body);
        // Shapes have their scale worked in, so a new scale needs new shapes; colliders on child
        // objects are handled in the second loop.
        Vec3 s = t.lossyScale();
        for (ColliderRecord* r : b->solids)
          if (r->onBodyObject && !(r->bakedScale == s)) MarkDirty(r);
        for (ColliderRecord* r : b->triggers)
          if (r->onBodyObject && !(r->bakedScale == s)) MarkDirty(r);
        MoveAttachedTriggers(*b);
      }
    }
    // Side::VelocityOf hands this to the callbacks, as the solver will have changed the speed by
    // then.
    b->preVelocity = body->getLinearVelocity();
  }
  for (ColliderRecord* r : colliders_) {
    if (!r->shape || r->dirty) continue;
    Transform& ct = r->collider->transform();
    if (r->body) {
      // It moves exactly as the body does, and its scale was compared above.
      if (r->onBodyObject) continue;
      bool reached = false;
      uint64_t h = ChainHash(&ct, &r->body->rb->transform(), &reached);
      if (!reached) {
        MarkDirty(r);  // moved out from under its body
        continue;
      }
      if (h == r->chain) continue;
      r->chain = h;
      if (!(ct.lossyScale() == r->bakedScale)) {
        MarkDirty(r);
      } else if (r->trigger) {
        btTransform pose = PoseOf(ct) * r->shapeLocal;
        r->toBody = PoseOf(r->body->rb->transform()).inverse() * pose;
        // Uses the Bullet body's pose when there is one, so the trigger stays lined up with the
        // solids.
        if (r->objectInWorld) r->object->setWorldTransform(r->body->body ? r->body->body->getWorldTransform() * r->toBody : pose);
      } else {
        // The shape is still right and only its offset has changed, so the body is rebuilt and not
        // the collider.
        MarkDirty(r->body);  // a part of a compound moved within it
      }
    } else if (r->objectInWorld) {
      uint64_t h = ChainHash(&ct, nullptr);
      if (h == r->chain) continue;
      r->chain = h;
      // A new scale or a new body above needs a full resolve; a plain move only needs the new pose
      // and box below.
      if (!(ct.lossyScale() == r->bakedScale) || FindBody(*r->collider)) {
        MarkDirty(r);
        continue;
      }
      btTransform pose = PoseOf(ct) * r->shapeLocal;
      r->object->setWorldTransform(pose);
      r->object->setInterpolationWorldTransform(pose);
      world_->updateSingleAabb(r->object.get());
    }
  }
  // Rebuilds what this pass has marked, so the step or query that follows sees it.
  Flush();
}

void World3D::WriteBack() {
  for (BodyRecord* b : bodies_) {
    if (!b->inWorld) continue;
    btRigidBody* body = b->body.get();
    // Kinematic bodies are written only after a move by target, as otherwise the transform leads.
    // Dynamic ones are skipped while asleep.
    if (b->rb->isKinematic_ ? !b->movedThisStep : !body->isActive()) continue;
    const btTransform& x = body->getWorldTransform();
    Transform& t = b->rb->transform();
    t.SetPositionAndRotation(V(x.getOrigin()), Q(x.getRotation()));
    // Remembers the world's own write, so the next sync does not take it for a script's move.
    b->chain = ChainHash(&t, nullptr);
    MoveAttachedTriggers(*b);
  }
}

btRigidBody* World3D::BulletBodyOf(Rigidbody& rb) {
  if (!rb.record_) return nullptr;
  // Brings a new or changed body up to date first. During a step Prepare does nothing, so a body
  // not in the world still gives null.
  if (!rb.record_->inWorld || rb.record_->dirty) Prepare();
  return rb.record_ && rb.record_->inWorld ? rb.record_->body.get() : nullptr;
}

void World3D::Prepare() {
  // Poses and shapes must not change in the middle of a step.
  if (stepping_) return;
  // SyncFromTransforms skips bodies that are not in the world, so pending ones are built before it
  // runs.
  Flush();
  SyncFromTransforms();
  if (aabbsStale_) {
    // Bodies moved by the last step: queries see their boxes where they are now.
    world_->updateAabbs();
    aabbsStale_ = false;
  }
}

void World3D::Step(float dt) {
  stepping_ = true;
  Flush();
  SyncFromTransforms();
  // With zero substeps Bullet advances by exactly dt, once, and does not interpolate between fixed
  // steps.
  if (world_->getNumCollisionObjects() > 0) world_->stepSimulation(dt, 0, dt);
  WriteBack();
  // WriteBack moved the transforms, but the broad-phase boxes are refreshed only when a query
  // asks.
  aabbsStale_ = true;
  CollectPairs();
  // Cleared before the callbacks so that queries made inside them can sync.
  stepping_ = false;
  callbacks_.DispatchAll();
}

namespace {
bool IsCompound(const btCollisionObject* o) {
  return o->getUserIndex() == World3D::kBodyTag && static_cast<const BodyRecord*>(o->getUserPointer())->compound;
}
}  // namespace

bool World3D::Reportable(const ColliderRecord* c0, const ColliderRecord* c1, bool trigger) const {
  // A trigger pair needs a body on at least one side, kinematic or not. A solid pair needs a
  // dynamic one, so two kinematic bodies that touch are not reported.
  if (trigger ? (!c0->body && !c1->body) : (!Dynamic(c0) && !Dynamic(c1))) return false;
  return !anyIgnored_ || !LayersIgnore(c0->collider->gameObject().layer(), c1->collider->gameObject().layer());
}

void World3D::CollectPairs() {
  tracker_.BeginStep();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // A manifold can outlast its contacts while the two boxes still overlap.
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Without compound bodies every point of a manifold belongs to the same two colliders.
    const bool whole = !IsCompound(o0) && !IsCompound(o1);
    ColliderRecord* c0 = nullptr;
    ColliderRecord* c1 = nullptr;
    bool trigger = false;
    if (whole) {
      c0 = ColliderOf(o0, -1);
      c1 = ColliderOf(o1, -1);
      if (!c0 || !c1 || c0 == c1) continue;
      trigger = c0->trigger || c1->trigger;
      if (!Reportable(c0, c1, trigger)) continue;
    }
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // In a compound each point can belong to another child, so colliders and checks are worked
      // out per point.
      if (!whole) {
        c0 = ColliderOf(o0, pt.m_index0);
        c1 = ColliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        trigger = c0->trigger || c1->trigger;
        if (!Reportable(c0, c1, trigger)) continue;
      }
      // With a gap of 0.005 a solid pair counts as touching, but a trigger pair does not.
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      if (trigger) {
        tracker_.Add(c0->key, c1->key, true, Collision::Stored{}, false);
        if (whole) break;  // one overlapping point is enough
        // Further points may belong to other children of the compound, so the loop has to go on.
        continue;
      }
      // The normal on B points from B towards A: towards c0.
      Collision::Stored s{(V(pt.getPositionWorldOnA()) + V(pt.getPositionWorldOnB())) * 0.5f, V(pt.m_normalWorldOnB),
                          pt.getDistance(), pt.getAppliedImpulse()};
      tracker_.Add(c0->key, c1->key, false, s, true);
    }
  }
  tracker_.EndStep();
}

// --- Callbacks ---------------------------------------------------------------------

Rigidbody* World3D::Side::BodyOf(const Collider& c) { return c.record_ && c.record_->body ? c.record_->body->rb : nullptr; }

// The speed from before the step; zero for a collider without a body.
Vec3 World3D::Side::VelocityOf(const Collider& c) {
  return c.record_ && c.record_->body ? V(c.record_->body->preVelocity) : Vec3{};
}

void World3D::Side::Complete(Collision& col) {
  // The solver's impulses, summed along the normals and seen from this side.
  Vec3 total{};
  // Two contacts with an upward normal and impulses 2 and 3 give (0, 5, 0); the side with flip_
  // set gets (0, -5, 0). Without contacts impulse_ is left alone.
  for (int i = 0; i < col.count_; ++i) total += col.contacts_[i].normal * col.contacts_[i].impulse;
  if (col.count_ > 0) col.impulse_ = col.flip_ ? -total : total;
}

// --- Queries ---------------------------------------------------------------------

namespace {
// Collects ray hits in one of two ways: with `all` set every accepted hit is appended, otherwise
// only the nearest is kept in `best`. Boxes are solved here, other shapes by Bullet, and both end
// in addSingleResult.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  int mask = 0;
  bool triggers = false;
  std::vector<RaycastHit>* all = nullptr;
  RaycastHit best;
  btVector3 from, to;
  float length = 0;

  bool Accept(const ColliderRecord* r) const {
    // Applied to the single collider that was hit, so parts of one body can differ in layer and
    // trigger flag.
    if (!triggers && r->trigger) return false;
    int layer = r->collider->gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer));
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == World3D::kColliderTag) {
      // Only a collider's own object can be refused as a whole; for a body the part that was hit
      // is not known yet.
      if (!Accept(static_cast<const ColliderRecord*>(o->getUserPointer()))) return false;
    }
    // Boxes are tested exactly here: Bullet's ray test against a box works by an iterative
    // convex cast whose error grows with the box's size (centimetres to decimetres, or a miss,
    // on a ground box hundreds of metres across).
    if (const_cast<RayCallback*>(this)->ExactBoxes(o)) return false;
    return true;  // other shapes (and a body's parts) are checked by Bullet, hit by hit
  }
  /// Ray against the boxes of `o` (a box, or a compound of boxes only); false when `o` holds
  /// another kind of shape and Bullet has to test it.
  bool ExactBoxes(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      ExactBox(o, static_cast<const btBoxShape&>(*shape), o->getWorldTransform(), -1);
      return true;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    // Checked in full before any box is tested; a mixed compound goes to Bullet whole, so none of
    // its boxes is hit twice.
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      ExactBox(o, static_cast<const btBoxShape&>(*compound->getChildShape(i)),
               o->getWorldTransform() * compound->getChildTransform(i), i);
    return true;
  }
  void ExactBox(const btCollisionObject* o, const btBoxShape& box, const btTransform& pose, int child) {
    // Slabs in the box's own frame; a ray that starts inside the box does not hit it.
    btVector3 half = box.getHalfExtentsWithMargin();
    // `d` keeps the full length of the ray, so the slab values are fractions from 0 to 1, the same
    // measure as Bullet's hit fractions.
    btVector3 a = pose.invXform(from), d = (to - from) * pose.getBasis();  // v * M = M^T v
    float enter = 0, leave = 1;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
      // Parallel to this pair of faces: a miss when outside them, otherwise no limit from this
      // axis. It also avoids a division by zero.
      if (std::fabs(d[k]) < 1e-12f) {
        if (a[k] < -half[k] || a[k] > half[k]) return;
        continue;
      }
      float t1 = (-half[k] - a[k]) / d[k], t2 = (half[k] - a[k]) / d[k];
      if (t1 > t2) std::swap(t1, t2);
      // The last slab entered holds the face that is hit. From x = -5 to 5 against a half extent
      // of 1, the ray enters at 0.4 and leaves at 0.6.
      if (t1 > enter) { enter = t1; axis = k; }
      leave = std::min(leave, t2);
      if (enter > leave) return;
    }
    if (axis < 0 || enter >= m_closestHitFraction) return;  // inside, or farther than the best
    btVector3 n(0, 0, 0);
    // The face's normal points against the ray along that axis.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    // Bullet reports compound children through the triangle index as well, so addSingleResult can
    // read both kinds of hit alike.
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult rr(o, child >= 0 ? &info : nullptr, pose.getBasis() * n, enter);
    addSingleResult(rr, true);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorldSpace) override {
    const btCollisionObject* o = rr.m_collisionObject;
    int index = rr.m_localShapeInfo ? rr.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* r = World3D::ColliderOf(o, index);
    // An index that fits no child falls back to the body's first solid, so the hit is not lost.
    if (!r && o->getUserIndex() == World3D::kBodyTag) r = World3D::ColliderOf(o, 0);
    // Returning the fraction unchanged lets the ray go on past a refused collider.
    if (!r || !Accept(r)) return m_closestHitFraction;
    RaycastHit h;
    h.distance = rr.m_hitFraction * length;
    h.point = V(from.lerp(to, rr.m_hitFraction));
    // Shapes tested by Bullet may give the normal in the object's frame; it is turned into world
    // space here.
    btVector3 n = normalInWorldSpace ? rr.m_hitNormalLocal : o->getWorldTransform().getBasis() * rr.m_hitNormalLocal;
    h.normal = V(n.normalized());
    h.collider = r->collider;
    h.rigidbody = r->body ? r->body->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &r->collider->transform();
    // Only a mesh collider with its own object has a real triangle index; elsewhere the number
    // means a compound child.
    h.triangleIndex = o->getUserIndex() == World3D::kColliderTag && r->mesh ? index : -1;
    if (all) {
      all->push_back(h);
      // The closest fraction stays as it was, so hits behind this one are still reported.
      return m_closestHitFraction;
    }
    // Shortens the ray: from now on only nearer hits are accepted.
    m_closestHitFraction = rr.m_hitFraction;
    m_collisionObject = o;
    best = h;
    return rr.m_hitFraction;
  }
};
}  // namespace

bool World3D::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit,
                      std::vector<RaycastHit>* all) {
  Prepare();
  Vec3 dir = ray.direction.Normalized();
  // A normalised direction has squared length 1, so anything under 0.5 means there was no
  // direction. The negated comparison also refuses a NaN distance.
  if (dir.SqrMagnitude() < 0.5f || !(maxDistance > 0) || world_->getNumCollisionObjects() == 0) return false;
  // An unlimited ray ends just past the far side of everything in the world, so hit
  // fractions keep their precision.
  btVector3 mn, mx;
  broadphase_->getBroadphaseAabb(mn, mx);
  float reach = 0;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, so maximum x, minimum y, maximum z.
    btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
    reach = std::max(reach, (corner - B(ray.origin)).length());
  }
  // An infinite ray whose farthest corner is 50 away becomes 51 long.
  float length = std::min(maxDistance, reach + 1.0f);
  RayCallback cb;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.all = all;
  cb.from = B(ray.origin);
  cb.to = B(ray.origin + dir * length);
  cb.length = length;
  world_->rayTest(cb.from, cb.to, cb);
  if (all) {
    // Bullet reports hits in no useful order, so they are sorted by distance. The list is not
    // cleared first: entries it held before are sorted in and count for the result.
    std::sort(all->begin(), all->end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return !all->empty();
  }
  if (!cb.hasHit()) return false;
  // `hit` may be null when the caller only wants to know whether something is in the way.
  if (hit) *hit = cb.best;
  return true;
}

}  // namespace eng::detail
