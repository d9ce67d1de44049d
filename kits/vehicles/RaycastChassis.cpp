/*
 * Runs a Bullet raycast vehicle on an existing rigid body and shows its wheels on scene objects.
 * Build takes the wheel mounts from where the wheel objects stand and registers an action with the
 * physics world. Apply then sets steering, drive and brakes before a physics step, the action
 * moves the vehicle inside that step, and UpdateWheelObjects poses the wheel objects from the
 * suspension lengths it left. The shared state sits in Impl, whose Valid check guards the stored
 * body pointer, because the Rigidbody can lose or replace its Bullet body between calls.
 */
#include "kits/vehicles/RaycastChassis.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>

#include "engine/core/FieldRange.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletAccess.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace kits {
namespace {

// B and V copy components with no axis flip, so the engine and Bullet share one frame.
btVector3 B(eng::Vec3 v) { return {v.x, v.y, v.z}; }
eng::Vec3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// The exact hit of the segment from..to on an oriented box: fraction along the segment and
/// the outward normal. Bullet's iterative convex ray test loses centimetres far from a large
/// box's centre (a ground plate hundreds of metres long), which drops the wheels through it.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
            float& fraction, btVector3& normal) {
  // Works in the box's own frame, where the box is three pairs of parallel planes; tmin is the
  // latest entry and tmax the earliest exit. With half height 1 and a ray from y = 3 to y = -1,
  // the planes are crossed at 0.5 and 1, so the hit is at 0.5 on the top face.
  btVector3 f = pose.invXform(from);
  btVector3 d = pose.invXform(to) - f;
  float tmin = 0, tmax = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of planes: dividing would blow up, and the ray either misses or is not
    // limited by them.
    if (std::fabs(d[i]) < 1e-9f) {
      if (f[i] < -half[i] || f[i] > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - f[i]) / d[i], t2 = (half[i] - f[i]) / d[i];
    float s = -1;
    // Moving towards negative, the ray enters through the positive face, so the normal's sign
    // flips with the swap.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    // As tmax starts at 1 and tmin at 0, this also drops boxes beyond the segment's end or behind
    // its start.
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // starts inside
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = tmin;
  // The basis alone, without the translation, because a normal is a direction.
  normal = pose.getBasis() * n;
  return true;
}

bool IgnoredByWheels(const btCollisionObject* o, const btCollisionObject* self) {
  return o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

/// Wheel rays see every solid except the vehicle's own body; trigger volumes do not carry
/// wheels. Boxes are hit exactly (above), other shapes by Bullet's test. Static colliders are
/// plain collision objects, so the ground they give the wheels is Bullet's fixed body.
struct KitRaycaster final : btVehicleRaycaster {
  btCollisionWorld* world = nullptr;
  const btCollisionObject* self = nullptr;

  // Collects box hits as a side effect of the filter: needsCollision tests a box itself, then
  // answers false so that Bullet's own test skips it. The filter is const, hence the mutable
  // results.
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    mutable const btCollisionObject* boxObject = nullptr;
    // Above the 0..1 range of real fractions, so the first box hit is taken.
    mutable float boxFraction = 2;
    mutable btVector3 boxNormal{0, 1, 0};
    Callback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestRayResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (IgnoredByWheels(o, self) || !ClosestRayResultCallback::needsCollision(proxy)) return false;
      const btCollisionShape* shape = o->getCollisionShape();
      // Reads the object's own shape type, so a box inside a compound shape goes to Bullet's test.
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      float t;
      btVector3 n;
      auto* box = static_cast<const btBoxShape*>(shape);
      // The extents with margin are the box's full size; without it the wheels would sink in by
      // the margin.
      if (RayBox(o->getWorldTransform(), box->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, t, n) &&
          t < boxFraction) {
        boxFraction = t;
        boxNormal = n;
        boxObject = o;
      }
      return false;
    }
  };

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(from, to, self);
    world->rayTest(from, to, cb);
    const btCollisionObject* hit = nullptr;
    // Both fractions run along the same segment, so they compare directly: a box at 0.4 beats a
    // mesh at 0.6, and a tie goes to the box.
    if (cb.boxObject && (!cb.hasHit() || cb.boxFraction <= cb.m_closestHitFraction)) {
      hit = cb.boxObject;
      result.m_distFraction = cb.boxFraction;
      result.m_hitNormalInWorld = cb.boxNormal;
      result.m_hitPointInWorld = from.lerp(to, cb.boxFraction);
    } else if (cb.hasHit()) {
      hit = cb.m_collisionObject;
      result.m_distFraction = cb.m_closestHitFraction;
      result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
      result.m_hitPointInWorld = cb.m_hitPointWorld;
    } else {
      return nullptr;
    }
    if (const btRigidBody* body = btRigidBody::upcast(hit)) return const_cast<btRigidBody*>(body);
    return &btTypedConstraint::getFixedBody();
  }
};

/// Sweeps of the chassis box see every solid except the vehicle itself and trigger volumes.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
      : ClosestConvexResultCallback(from, to), self(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !IgnoredByWheels(o, self) && !Pushable(o) && ClosestConvexResultCallback::needsCollision(proxy);
  }
  /// A loose body much lighter than the chassis (a striped barrier, a cone): the contacts
  /// push it aside; stopping the chassis at it as at a wall would take all its speed.
  bool Pushable(const btCollisionObject* o) const {
    const btRigidBody* other = btRigidBody::upcast(o);
    const btRigidBody* chassis = btRigidBody::upcast(self);
    // An inverse mass of zero marks an immovable body, and static colliders fail the upcast; both
    // must stop the chassis like a wall.
    if (!other || !chassis || other->getInvMass() <= 0 || chassis->getInvMass() <= 0) return false;
    // For a 200 kg chassis the limit is 4 / 200 = 0.02, so a 49 kg body is pushed aside and a 50
    // kg one is not.
    return other->getInvMass() > 4 * chassis->getInvMass();  // under a quarter of its mass
  }
};

}  // namespace

struct RaycastChassis::Impl {
  /// Runs the vehicle inside each physics step, only while its body is still the one it was
  /// built on (a body switched off or destroyed mid-frame is never touched).
  struct Action final : btActionInterface {
    Impl* impl = nullptr;
    void updateAction(btCollisionWorld*, btScalar dt) override {
      if (impl->Valid()) impl->vehicle->updateVehicle(dt);
    }
    void debugDraw(btIDebugDraw*) override {}
  };

  eng::Ref<eng::Rigidbody> body;
  // Raw pointers that say nothing about whether their targets still exist; call Valid before using
  // chassis.
  btRigidBody* chassis = nullptr;
  btDiscreteDynamicsWorld* world = nullptr;
  KitRaycaster raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  Action action;
  bool actionAdded = false;
  // This list, connection, spin and side run in parallel, indexed by Bullet's wheel number.
  std::vector<eng::Ref<eng::Transform>> wheelObjects;
  std::vector<btVector3> connection;  // chassis frame
  std::vector<float> spin;            // wheel turn, degrees
  std::vector<float> side;
  float frictionSlip = 1;
  std::unique_ptr<btBoxShape> sweepBox;  // the chassis' bounds, for the tunnelling guard
  btVector3 sweepCentre{0, 0, 0};         // its centre in the chassis frame

  /// A fast chassis moves farther in one step than a thin wall is thick: sweep its box along
  /// this step's motion and take away the part of the velocity that would carry it through.
  void GuardAgainstTunnelling(float dt) {
    // Build leaves the box out for a very thin shape, which switches the guard off.
    if (!sweepBox) return;
    btVector3 v = chassis->getLinearVelocity();
    btVector3 motion = v * dt;
    // With a 0.02 s step this is 7.5 m/s.
    if (motion.length2() < 0.15f * 0.15f) return;  // slow: the contacts catch it
    btTransform from = chassis->getWorldTransform();
    from.setOrigin(from * sweepCentre);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    SweepCallback cb(from.getOrigin(), to.getOrigin(), chassis);
    world->convexSweepTest(sweepBox.get(), from, to, cb, 0.0f);
    if (!cb.hasHit()) return;
    btVector3 n = cb.m_hitNormalWorld;
    // Negative when the chassis moves against the surface normal, that is, into the obstacle.
    float into = v.dot(n);
    // Ground and ramps carry the wheels; only what stands in the way counts.
    btVector3 up = chassis->getWorldTransform().getBasis().getColumn(1);
    // 0.7 is the cosine of about 46 degrees, taken from the chassis' own up axis, so the limit
    // tilts with it on a slope.
    if (into >= 0 || std::fabs(n.dot(up)) > 0.7f) return;
    // Keep the share of the motion along the normal that reaches the obstacle.
    float allowed = -into * std::max(0.0f, cb.m_closestHitFraction - 0.05f);
    // Changes the speed along the normal and keeps the slide along the wall. Heading straight in
    // at 30 m/s with a hit at 0.45, allowed is 30 * 0.4 = 12, so 12 m/s remains and the box stops
    // just short.
    chassis->setLinearVelocity(v - n * (into + allowed));
  }

  // Compares the body the Rigidbody has now with the one built on, which catches a body that was
  // removed or recreated.
  bool Valid() const {
    eng::Rigidbody* rb = body.Get();
    return vehicle && rb && eng::bullet_access::Body(*rb) == chassis;
  }
};

// The action needs its back pointer before Build hands it to the world, which calls it during
// steps.
RaycastChassis::RaycastChassis() : impl_(std::make_unique<Impl>()) { impl_->action.impl = impl_.get(); }
// Takes the action out of the world before Impl is freed; otherwise the next step would call into
// freed memory.
RaycastChassis::~RaycastChassis() { Clear(); }

// Weaker than Valid: after the body is gone this stays true until Apply notices and clears.
bool RaycastChassis::built() const { return impl_->vehicle != nullptr; }

void RaycastChassis::Clear() {
  Impl& m = *impl_;
  // The stored world is compared with the current one before use, so a world that has been
  // replaced is not dereferenced. Calling Clear twice does no harm.
  if (m.actionAdded && m.world && m.world == eng::bullet_access::World()) m.world->removeAction(&m.action);
  m.actionAdded = false;
  m.vehicle.reset();
  m.chassis = nullptr;
  m.world = nullptr;
  m.wheelObjects.clear();
  m.connection.clear();
  m.spin.clear();
  m.side.clear();
  m.sweepBox.reset();
}

// The checks run before new state is stored, so a failure leaves the chassis cleared. The error
// text is the tail of a sentence that the caller starts with the object's name.
bool RaycastChassis::Build(eng::Rigidbody& body, const std::vector<eng::Ref<eng::Transform>>& wheels,
                           const ChassisWheelSetup& s, std::string& error) {
  Clear();
  Impl& m = *impl_;
  if (wheels.empty()) {
    error = "has no wheels";
    return false;
  }
  for (size_t i = 0; i < wheels.size(); ++i)
    if (!wheels[i]) {
      error = "has no object for wheel " + std::to_string(i);
      return false;
    }
  // Forces and impulses do not move a kinematic body, so the vehicle could not drive it.
  if (body.isKinematic()) {
    error = "needs a Rigidbody that is not kinematic";
    return false;
  }
  btRigidBody* chassis = eng::bullet_access::Body(body);
  btDiscreteDynamicsWorld* world = eng::bullet_access::World();
  if (!chassis || !world) {
    error = "has a Rigidbody that is not in the physics world";
    return false;
  }
  m.body = &body;
  m.chassis = chassis;
  m.world = world;
  m.raycaster.world = world;
  m.raycaster.self = chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = s.stiffness;
  // Bullet scales suspension forces by the chassis mass, so critical damping is 2 *
  // sqrt(stiffness). Stiffness 40 gives 12.6, and damping 0.45 then makes 5.7 on rebound and 4.0
  // on compression.
  const float critical = 2.0f * std::sqrt(std::max(0.0f, s.stiffness));
  tuning.m_suspensionDamping = s.damping * critical;
  tuning.m_suspensionCompression = 0.7f * s.damping * critical;
  tuning.m_maxSuspensionTravelCm = s.travel * 100.0f;
  tuning.m_frictionSlip = s.frictionSlip;
  // Caps the force of a single wheel at four times the vehicle's weight, so a hard landing cannot
  // fling it up without limit.
  tuning.m_maxSuspensionForce = body.mass() * 9.81f * 4.0f;
  m.vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &m.raycaster);
  // Right is x, up is y and forward is z; forwardSpeed reads the same z column.
  m.vehicle->setCoordinateSystem(0, 1, 2);
  m.frictionSlip = s.frictionSlip;
  eng::Transform& bt = body.transform();
  eng::Quat inv = eng::Quat::Inverse(bt.rotation());
  for (const auto& w : wheels) {
    eng::Vec3 local = inv * (w->position() - bt.position());
    // The wheel object is taken to hang at rest length, so its mount lies that far above: a centre
    // at 0.33 with rest length 0.2 mounts at 0.53.
    btVector3 conn = B(local + eng::Vec3::Up() * s.restLength);
    // Front or rear comes from the wheel's z in the body frame, not from list order; a wheel level
    // with the body's origin counts as rear.
    btWheelInfo& info = m.vehicle->addWheel(conn, btVector3(0, -1, 0), btVector3(-1, 0, 0), s.restLength, s.radius,
                                            tuning, local.z > 0);
    info.m_rollInfluence = s.rollInfluence;
    m.wheelObjects.push_back(w);
    m.connection.push_back(conn);
    m.spin.push_back(0);
    m.side.push_back(local.x);
  }
  btVector3 mn, mx;
  // The identity pose yields bounds in the chassis frame, which suits a box placed at the body's
  // pose later.
  chassis->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
  // Trimmed by 5 cm a side, so surfaces the body already touches are less likely to count as hits
  // at the start of the sweep.
  btVector3 half = (mx - mn) * 0.5f - btVector3(0.05f, 0.05f, 0.05f);
  if (half.x() > 0.05f && half.y() > 0.05f && half.z() > 0.05f) {
    m.sweepBox = std::make_unique<btBoxShape>(half);
    m.sweepCentre = (mx + mn) * 0.5f;
  }
  // A sleeping body would ignore the drive forces.
  chassis->forceActivationState(DISABLE_DEACTIVATION);
  world->addAction(&m.action);
  m.actionAdded = true;
  // Sets the suspension to rest length, so wheels drawn before the first physics step have a sound
  // pose.
  m.vehicle->resetSuspension();
  for (int i = 0; i < m.vehicle->getNumWheels(); ++i) m.vehicle->updateWheelTransform(i, false);
  return true;
}

// False means nothing was applied. A lost body also clears the chassis, so built() turns false and
// the owner can build again.
bool RaycastChassis::Apply(const ChassisCommand& c) {
  Impl& m = *impl_;
  if (!m.vehicle) return false;
  if (!m.Valid()) {
    Clear();
    return false;
  }
  const int n = m.vehicle->getNumWheels();
  int front = 0, rear = 0;
  for (int i = 0; i < n; ++i) (m.vehicle->getWheelInfo(i).m_bIsFrontWheel ? front : rear)++;
  bool frontDrive = c.frontDrive && front > 0;
  bool rearDrive = c.rearDrive && rear > 0;
  // Falls back to driving all wheels when no requested axle has one, which also keeps driven above
  // zero for the division below.
  if (!frontDrive && !rearDrive) frontDrive = rearDrive = true;
  const int driven = (frontDrive ? front : 0) + (rearDrive ? rear : 0);
  const float dt = eng::Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) {
    btWheelInfo& w = m.vehicle->getWheelInfo(i);
    const bool isFront = w.m_bIsFrontWheel;
    m.vehicle->setSteeringValue(isFront ? c.steerRadians : 0.0f, i);
    const bool drives = isFront ? frontDrive : rearDrive;
    // The force is split between the driven wheels: 3200 N goes whole to a single rear wheel, or
    // as 800 N to each of four.
    m.vehicle->applyEngineForce(drives ? c.driveForce / driven : 0.0f, i);
    // Bullet brakes with an impulse per step, and only on wheels without drive force.
    float brake = c.brakeForce / n + (!isFront && rear > 0 ? c.rearBrakeForce / rear : 0.0f);
    // The general brake is shared by all wheels, with the rear brake on top for rear ones. 4200 N
    // over two wheels is 2100 N each, or an impulse of 42 in a 0.02 s step.
    m.vehicle->setBrake(brake * dt, i);
    // Starts from the built value each time, so rearGrip does not compound from step to step.
    w.m_frictionSlip = m.frictionSlip * (isFront ? 1.0f : c.rearGrip);
  }
  // Runs before the physics step, on the velocity as it stands, without the drive forces just set.
  m.GuardAgainstTunnelling(dt);
  return true;
}

void RaycastChassis::UpdateWheelObjects(float leanDegrees) {
  Impl& m = *impl_;
  if (!m.Valid()) return;
  eng::Rigidbody* rb = m.body.Get();
  eng::Transform& bt = rb->transform();
  const float dt = eng::Time::deltaTime();
  const float speed = forwardSpeed();
  // Wheels hung straight under an unscaled body take the pose worked out here as their
  // local one, with no trip through world space and back (a matrix inverse per wheel).
  const bool underBody = bt.lossyScale() == eng::Vec3::One();
  for (int i = 0; i < m.vehicle->getNumWheels(); ++i) {
    eng::Transform* w = m.wheelObjects[i].Get();
    if (!w) continue;
    const btWheelInfo& info = m.vehicle->getWheelInfo(i);
    float radius = std::max(0.05f, info.m_wheelsRadius);
    // Spin follows road speed, so a braked wheel still turns while the vehicle slides. At 10 m/s,
    // 0.016 s and radius 0.33 it adds about 28 degrees; fmod keeps the sum small enough to stay
    // precise.
    m.spin[i] = std::fmod(m.spin[i] + speed * dt / radius * eng::kRad2Deg, 360.0f);
    eng::Vec3 local = V(m.connection[i]) - eng::Vec3::Up() * info.m_raycastInfo.m_suspensionLength;
    // The wheel spins about its axle first and is steered second, so the axle itself turns with
    // the steering.
    eng::Quat turn = eng::Quat::AngleAxis(info.m_steering * eng::kRad2Deg, eng::Vec3::Up()) *
                     eng::Quat::AngleAxis(m.spin[i], eng::Vec3::Right());
    if (leanDegrees != 0) {
      eng::Quat lean = eng::Quat::AngleAxis(-leanDegrees, eng::Vec3::Forward());
      // Leans about the ground point under the wheel on the centre line, so the tyre stays down
      // while its centre swings over. At 30 degrees and radius 0.33 the centre moves 0.165
      // sideways.
      eng::Vec3 ground{0, local.y - radius, local.z};
      local = ground + lean * (local - ground);
      turn = lean * turn;
    }
    if (underBody && w->parent() == &bt) w->SetLocalPositionAndRotation(local, turn);
    else w->SetPositionAndRotation(bt.position() + bt.rotation() * local, bt.rotation() * turn);
  }
}

eng::Vec3 RaycastChassis::velocity() const {
  return impl_->Valid() ? V(impl_->chassis->getLinearVelocity()) : eng::Vec3{};
}

// Signed: negative when rolling backwards, and zero without a valid body.
float RaycastChassis::forwardSpeed() const {
  const Impl& m = *impl_;
  if (!m.Valid()) return 0;
  btVector3 fwd = m.chassis->getWorldTransform().getBasis().getColumn(2);
  return m.chassis->getLinearVelocity().dot(fwd);
}

eng::Vec3 RaycastChassis::angularVelocity() const {
  return impl_->Valid() ? V(impl_->chassis->getAngularVelocity()) : eng::Vec3{};
}

void RaycastChassis::SetAngularVelocity(eng::Vec3 w) {
  if (impl_->Valid()) impl_->chassis->setAngularVelocity(B(w));
}

// Distance between the foremost and rearmost mounts, so 0.7 and -0.7 give 1.4. It is zero for one
// axle or after Clear.
float RaycastChassis::wheelbase() const {
  float lo = 0, hi = 0;
  for (size_t i = 0; i < impl_->connection.size(); ++i) {
    float z = impl_->connection[i].z();
    if (i == 0 || z < lo) lo = z;
    if (i == 0 || z > hi) hi = z;
  }
  return hi - lo;
}

// Bullet drops applied forces after stepping, so a lasting push must be added again for each step.
void RaycastChassis::AddForce(eng::Vec3 f) {
  if (impl_->Valid()) impl_->chassis->applyCentralForce(B(f));
}

void RaycastChassis::AddTorque(eng::Vec3 t) {
  if (impl_->Valid()) impl_->chassis->applyTorque(B(t));
}

void RaycastChassis::AddForceAtWheel(int wheel, eng::Vec3 f) {
  const Impl& m = *impl_;
  if (!m.Valid() || wheel < 0 || wheel >= m.vehicle->getNumWheels()) return;
  const btWheelInfo& info = m.vehicle->getWheelInfo(wheel);
  // A wheel in the air has no contact, so the force acts at its suspension mount instead.
  btVector3 at = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_contactPointWS : info.m_raycastInfo.m_hardPointWS;
  // Bullet wants the point as an offset from the centre of mass, in world axes.
  m.chassis->applyForce(B(f), at - m.chassis->getCenterOfMassPosition());
}

void RaycastChassis::KeepAwake() {
  if (impl_->Valid() && impl_->chassis->getActivationState() != DISABLE_DEACTIVATION)
    impl_->chassis->forceActivationState(DISABLE_DEACTIVATION);
}

// Zero when not built, which makes the index checks of the getters below fail and return their
// defaults. They read wheel data without checking the body, so values can date from the last step.
int RaycastChassis::wheelCount() const { return impl_->vehicle ? impl_->vehicle->getNumWheels() : 0; }

bool RaycastChassis::WheelOnGround(int i) const {
  return i >= 0 && i < wheelCount() && impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float RaycastChassis::Compression(int i) const {
  if (i < 0 || i >= wheelCount()) return 0;
  const btWheelInfo& w = impl_->vehicle->getWheelInfo(i);
  if (!w.m_raycastInfo.m_isInContact) return 0;
  // Measured from full droop, not from rest: rest 0.2 plus travel 0.14 is 0.34, so a length of
  // 0.25 reads as 0.09.
  float longest = w.getSuspensionRestLength() + w.m_maxSuspensionTravelCm * 0.01f;
  return std::max(0.0f, longest - w.m_raycastInfo.m_suspensionLength);
}

// Bullet's skid value: 1 is full grip, and it falls as the tyre slides.
float RaycastChassis::Grip(int i) const {
  return i >= 0 && i < wheelCount() ? impl_->vehicle->getWheelInfo(i).m_skidInfo : 1.0f;
}

bool RaycastChassis::IsFront(int i) const {
  return i >= 0 && i < wheelCount() && impl_->vehicle->getWheelInfo(i).m_bIsFrontWheel;
}

float RaycastChassis::SideOffset(int i) const { return i >= 0 && i < wheelCount() ? impl_->side[i] : 0.0f; }

// Does not test for contact, so ask WheelOnGround first.
eng::Vec3 RaycastChassis::ContactPoint(int i) const {
  if (i < 0 || i >= wheelCount()) return {};
  return V(impl_->vehicle->getWheelInfo(i).m_raycastInfo.m_contactPointWS);
}

float RaycastChassis::chassisMass() const {
  const Impl& m = *impl_;
  // The inverse mass is zero for an immovable body, which is reported as mass 0 instead of
  // dividing by it.
  return m.Valid() && m.chassis->getInvMass() > 0 ? 1.0f / m.chassis->getInvMass() : 0.0f;
}

void ChassisWheelSetup::Reflect(eng::TypeBuilder<ChassisWheelSetup>& t) {
  // The smallest radius matches the floor used for wheel spin in UpdateWheelObjects.
  t.Field("radius", &ChassisWheelSetup::radius, eng::InRange(0.05f, 3.0f))
      .Field("restLength", &ChassisWheelSetup::restLength, eng::InRange(0.02f, 3.0f))
      .Field("travel", &ChassisWheelSetup::travel, eng::InRange(0.0f, 2.0f))
      .Field("stiffness", &ChassisWheelSetup::stiffness, eng::AboveAndUpTo(0.0f, 500.0f))
      .Field("damping", &ChassisWheelSetup::damping, eng::InRange(0.0f, 5.0f))
      .Field("frictionSlip", &ChassisWheelSetup::frictionSlip, eng::InRange(0.0f, 20.0f))
      .Field("rollInfluence", &ChassisWheelSetup::rollInfluence, eng::InRange(0.0f, 1.0f));
}

}  // namespace kits
