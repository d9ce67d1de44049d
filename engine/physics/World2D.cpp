/*
 * Runs the 2D physics on a Box2D world and keeps it in step with the scene's transforms.
 * Components register records, and most changes only put these on dirty lists; Flush later builds
 * bodies, fixtures, masses and joints, in that order because later stages read what earlier ones
 * made. A step pulls moved transforms in, lets Box2D simulate, writes dynamic bodies back, gathers
 * the touching pairs and only then runs callbacks. A stored hash of each transform chain tells
 * outside moves from the world's own. Raycasts sync first, so they see edits made since the last
 * step.
 */
#include "engine/physics/World2D.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Receivers.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeSink.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/physics/WorldRecords.h"

namespace eng::detail {
namespace {

// Not owned: the destructor clears it when the current world dies, so Current() then gives null
// and not a dangling pointer.
World2D* g_current = nullptr;

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

/// Angle about +Z of a rotation, in radians (counter-clockwise in the XY plane).
float ZAngle(Quat q) {
  // Turns +X and measures where it lands in the XY plane: a quarter turn about Z gives (0, 1, 0)
  // and so pi/2. Any tilt out of the plane is dropped by the projection.
  Vec3 x = q * Vec3::Right();
  return std::atan2(x.y, x.x);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise outlines. The unit square (0,0), (1,0), (1,1),
// (0,1) adds 0 + 1 + 1 + 0 and returns 1; listed the other way round it returns -1.
float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

bool Convex(const std::vector<Vec2>& p) {
  // Counter-clockwise outline: every corner turns left.
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // Zero counts as a failure too, so an outline with three corners in a row on one line is
    // handed to Triangulate by the caller.
    if (Cross(b - a, c - b) <= 0) return false;
  }
  return true;
}

/// Cuts a simple counter-clockwise outline into triangles (ear clipping).
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
  std::vector<std::vector<Vec2>> out;
  int guard = 0;
  // Each pass cuts one ear and so removes one corner; the guard only bounds the loop.
  while (p.size() > 3 && guard++ < 10000) {
    bool cut = false;
    for (size_t i = 0; i < p.size(); ++i) {
      Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
      if (Cross(b - a, c - b) <= 0) continue;  // a reflex corner is no ear
      bool inside = false;
      for (size_t k = 0; k < p.size() && !inside; ++k) {
        Vec2 q = p[k];
        // Compared by value, so a second corner at the same place as a, b or c does not block the
        // ear.
        if (q == a || q == b || q == c) continue;
        // Left of or on all three edges: a corner lying exactly on the border also blocks the cut.
        inside = Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
      }
      if (inside) continue;
      out.push_back({a, b, c});
      // Only the tip b goes; a and c stay, now joined by the edge of the cut. The scan then starts
      // again, as the neighbours' angles have changed.
      p.erase(p.begin() + static_cast<long>(i));
      cut = true;
      break;
    }
    if (!cut) break;  // not a simple outline: keep what was cut
  }
  // The last three corners are the last triangle. An outline of three comes straight here, and one
  // of fewer yields nothing.
  if (p.size() == 3) out.push_back(p);
  return out;
}

/// Box2D needs polygons of 3..8 corners with some area and no corners closer than its weld
/// distance.
bool UsablePolygon(const std::vector<Vec2>& p) {
  if (p.size() < 3 || p.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  if (std::fabs(SignedArea(p)) < 1e-5f) return false;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t k = i + 1; k < p.size(); ++k)
      if ((p[i] - p[k]).SqrMagnitude() < 0.005f * 0.005f) return false;
  return true;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------

World2D::World2D() : world_(b2Vec2(0, -9.81f)) {}

// Components can outlive the world, so each record_ is nulled before its record is deleted; a
// later Remove call then finds null and returns.
World2D::~World2D() {
  if (g_current == this) g_current = nullptr;
  for (Joint2DRecord* j : joints_) {
    j->joint->record_ = nullptr;
    delete j;
  }
  for (Collider2DRecord* r : colliders_) {
    r->collider->record_ = nullptr;
    delete r;
  }
  for (Body2DRecord* b : bodies_) {
    b->rb->record_ = nullptr;
    delete b;
  }
  // The b2World frees its bodies, fixtures and joints itself.
}

World2D* World2D::Current() { return g_current; }
void World2D::SetCurrent(World2D* world) { g_current = world; }

// Box2D does not integrate sleeping bodies, so without the wake-up a resting body would ignore the
// new gravity until something touched it.
void World2D::SetGravity(Vec2 g) {
  gravity_ = g;
  world_.SetGravity(B(g));
  for (Body2DRecord* b : bodies_)
    if (b->body) b->body->SetAwake(true);
}

// --- Registration ------------------------------------------------------------

void World2D::MarkDirty(Collider2DRecord* r) { MarkOnce(r, dirtyColliders_); }

void World2D::MarkDirty(Joint2DRecord* j) { MarkOnce(j, dirtyJoints_); }

// Only makes the record and queues it; fixtures appear at the next Flush, when the body above the
// collider can be looked up. A second call does nothing.
void World2D::AddCollider(Collider2D& c) {
  if (c.record_) return;
  auto* r = new Collider2DRecord;
  r->collider = &c;
  r->key = KeyOf(c.GetInstanceID());
  AddListed(colliders_, r);
  c.record_ = r;
  MarkDirty(r);
}

void World2D::RemoveCollider(Collider2D& c, bool notify) {
  if (!c.record_) return;
  // The pairs end before anything is torn down, because Side::BodyOf and Side::VelocityOf reach
  // the body through the collider's record.
  tracker_.Kill(c.record_->key, [this, notify](const PairTracker<Collision2D::Stored>::Pair& p) {
    if (notify && !unloading_) callbacks_.DeliverPair(PairEvent::Exit, p, nullptr);
  });
  Collider2DRecord* r = c.record_;
  // Read again after the exits: if delivering them has already removed this collider, there is
  // nothing left to free.
  if (!r) return;
  // Must come before DestroyBody: Box2D frees a body's fixtures with it, and the pointers in
  // r->fixtures would dangle.
  DestroyFixtures(*r);
  if (r->own) world_.DestroyBody(r->own);
  r->own = nullptr;
  if (r->body) {
    EraseValue(r->body->colliders, r);
    // The lost fixtures carried part of the mass distribution. The flag alone is not enough, since
    // Flush returns early when its three lists are empty, so the body is queued as well.
    r->body->massDirty = true;
    if (!r->body->dirty) {
      r->body->dirty = true;
      dirtyBodies_.push_back(r->body);
    }
  }
  // A deleted record left in the queue would be dereferenced by the next Flush.
  if (r->dirty) EraseValue(dirtyColliders_, r);
  SwapRemove(colliders_, r);
  c.record_ = nullptr;
  delete r;
}

void World2D::ColliderChanged(Collider2D& c) {
  if (c.record_) MarkDirty(c.record_);
}

void World2D::AddBody(Rigidbody2D& rb) {
  if (rb.record_) return;
  auto* b = new Body2DRecord;
  b->rb = &rb;
  b->key = KeyOf(rb.GetInstanceID());
  AddListed(bodies_, b);
  rb.record_ = b;
  b->dirty = true;
  dirtyBodies_.push_back(b);
  // Colliders below this object may have been static or part of a body higher up; resolving them
  // again lets FindBody pick the nearest one.
  for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>(true))
    if (c->record_) MarkDirty(c->record_);
  for (Joint2DRecord* j : joints_)
    if (!j->wheel) MarkDirty(j);  // joints waiting for their bodies
}

// Takes down what hangs on the b2Body first, then the body, then the record. Joints and colliders
// keep their own records and are queued to find a new place.
void World2D::RemoveBody(Rigidbody2D& rb) {
  Body2DRecord* b = rb.record_;
  if (!b) return;
  // Box2D would free the joints on this body with it: take them down first.
  if (b->body)
    for (Joint2DRecord* j : joints_)
      if (j->wheel && (j->wheel->GetBodyA() == b->body || j->wheel->GetBodyB() == b->body)) {
        DestroyJoint(*j);
        // The next Flush tries to build it again; if the body is still missing, ResolveJoint logs
        // its warning and leaves the joint without a wheel.
        MarkDirty(j);
      }
  for (Collider2DRecord* r : b->colliders) {
    // Done by hand although DestroyBody would free them, so the collider's fixture list is emptied
    // too. The collider then joins a body further up or becomes static.
    DestroyFixtures(*r);
    r->body = nullptr;
    MarkDirty(r);
  }
  if (b->body) world_.DestroyBody(b->body);
  b->body = nullptr;
  if (b->dirty) EraseValue(dirtyBodies_, b);
  SwapRemove(bodies_, b);
  rb.record_ = nullptr;
  delete b;
}

void World2D::BodyChanged(Rigidbody2D& rb) {
  Body2DRecord* b = rb.record_;
  if (!b) return;
  // Without a b2Body there is nothing to update: EnsureBody reads the settings when it builds one.
  // The mass is reset every time because ApplyBodySettings does not look at the mass field.
  if (b->body) {
    ApplyBodySettings(*b);
    ResetMass(*b);
  }
}

void World2D::AddJoint(WheelJoint2D& j) {
  if (j.record_) return;
  auto* r = new Joint2DRecord;
  r->joint = &j;
  AddListed(joints_, r);
  j.record_ = r;
  MarkDirty(r);
}

void World2D::RemoveJoint(WheelJoint2D& j) {
  Joint2DRecord* r = j.record_;
  if (!r) return;
  DestroyJoint(*r);
  if (r->dirty) EraseValue(dirtyJoints_, r);
  SwapRemove(joints_, r);
  j.record_ = nullptr;
  delete r;
}

// Motor values can be changed on the living joint, which keeps its state; with `rebuild` the joint
// is queued, destroyed and made anew.
void World2D::JointChanged(WheelJoint2D& j, bool rebuild) {
  Joint2DRecord* r = j.record_;
  if (!r) return;
  // A joint still waiting for its bodies has no wheel to adjust, so any change is also a fresh try
  // at building it.
  if (rebuild || !r->wheel) {
    MarkDirty(r);
    return;
  }
  r->wheel->EnableMotor(j.useMotor_);
  // The component counts clockwise as positive, Box2D counter-clockwise: 360 degrees per second
  // becomes about -6.28 radians per second.
  r->wheel->SetMotorSpeed(-j.motor_.motorSpeed * kDeg2Rad);
  r->wheel->SetMaxMotorTorque(j.motor_.maxMotorTorque);
  // A sleeping pair would not feel the motor until something else woke it.
  r->wheel->GetBodyA()->SetAwake(true);
  r->wheel->GetBodyB()->SetAwake(true);
}

// --- Building ----------------------------------------------------------------------

Body2DRecord* World2D::FindBody(const Collider2D& c) {
  // Climbs from the collider's own object, so the nearest registered body wins. Bodies without a
  // record are passed over, and null means the collider is static.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->record_) return rb->record_;
  return nullptr;
}

// Builds the b2Body at the transform's present pose; harmless to call again, so both Flush and the
// resolvers can ask for it.
void World2D::EnsureBody(Body2DRecord& b) {
  if (b.body) return;
  Transform& t = b.rb->transform();
  b2BodyDef def;
  Vec3 p = t.position();
  def.position = {p.x, p.y};
  def.angle = ZAngle(t.rotation());
  def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
  b.body = world_.CreateBody(&def);
  ApplyBodySettings(b);
  // Speeds set before the body existed take effect here, for dynamic bodies only. They are cleared
  // either way, so a later switch to dynamic cannot bring back an old one.
  if (b.rb->bodyType_ == RigidbodyType2D::Dynamic) {
    b.body->SetLinearVelocity(B(b.rb->pendingVelocity_));
    b.body->SetAngularVelocity(b.rb->pendingAngularVelocity_ * kDeg2Rad);
  }
  b.rb->pendingVelocity_ = {};
  b.rb->pendingAngularVelocity_ = 0;
  // Marks this pose as known; otherwise the next sync would take it for an outside move.
  b.chain = ChainHash(&t, nullptr);
  b.massDirty = true;
}

void World2D::ApplyBodySettings(Body2DRecord& b) {
  Rigidbody2D& rb = *b.rb;
  b2BodyType type = rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                    : rb.bodyType_ == RigidbodyType2D::Static  ? b2_staticBody
                                                               : b2_dynamicBody;
  // Box2D recomputes the mass from the shapes when the type changes, losing the total set by
  // ResetMass, hence the flag. The same goes for fixed rotation below.
  if (b.body->GetType() != type) {
    b.body->SetType(type);
    b.massDirty = true;
  }
  // A kinematic body moves by its velocity in Box2D, so one that was dynamic a moment ago would go
  // on drifting.
  if (type != b2_dynamicBody) {
    b.body->SetLinearVelocity({0, 0});
    b.body->SetAngularVelocity(0);
  }
  b.body->SetGravityScale(rb.gravityScale_);
  b.body->SetLinearDamping(std::max(0.0f, rb.linearDrag_));
  b.body->SetAngularDamping(std::max(0.0f, rb.angularDrag_));
  bool fixed = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
  if (b.body->IsFixedRotation() != fixed) {
    b.body->SetFixedRotation(fixed);
    b.massDirty = true;
  }
  b.body->SetAwake(true);
}

void World2D::ResetMass(Body2DRecord& b) {
  b.massDirty = false;
  if (!b.body || b.body->GetType() != b2_dynamicBody) return;
  // Shapes give the distribution; the body's mass field gives the total.
  b.body->ResetMassData();
  b2MassData md;
  b.body->GetMassData(&md);
  // Keeps the total above zero, whatever the field holds.
  float mass = std::max(b.rb->mass_, 1e-4f);
  if (md.mass > 0) {
    // Inertia grows in proportion to mass: shapes giving mass 4 and inertia 2, with a mass field
    // of 1, end at inertia 0.5.
    md.I *= mass / md.mass;
  } else {
    // No mass came from shapes, so there is no distribution to scale; a made-up inertia, 0.2 for a
    // mass of 2, still lets the body turn.
    md.center = {0, 0};
    md.I = mass * 0.1f;
  }
  md.mass = mass;
  b.body->SetMassData(&md);
}

void World2D::DestroyFixtures(Collider2DRecord& r) {
  // Asks each fixture for its body, so this works for fixtures on a rigidbody and on the
  // collider's own static body alike.
  for (b2Fixture* f : r.fixtures) f->GetBody()->DestroyFixture(f);
  r.fixtures.clear();
}

// `p` and `angle` give the collider's frame inside the target body's frame; both are zero when the
// two coincide.
void World2D::CreateFixtures(Collider2DRecord& r, b2Body* target, b2Vec2 p, float angle) {
  Collider2D& c = *r.collider;
  Vec3 s3 = c.transform().lossyScale();
  Vec2 s{s3.x, s3.y};
  // Sizes use the scale without its sign, while `place` keeps the sign: a mirrored object moves
  // its offsets to the other side but has no negative extents.
  Vec2 as{std::fabs(s.x), std::fabs(s.y)};
  b2Rot rot(angle);
  // Scale, then turn, then shift: with scale (2, 1), a quarter turn and p = (1, 0), the local
  // point (1, 0) goes to (2, 0), (0, 2) and ends at (1, 2).
  auto place = [&](Vec2 local) { return p + b2Mul(rot, b2Vec2(local.x * s.x, local.y * s.y)); };
  b2FixtureDef def;
  // With density 1 a fixture's mass equals its area; ResetMass keeps that distribution and
  // replaces the total.
  def.density = 1;
  def.friction = c.friction_;
  def.restitution = c.bounciness_;
  def.isSensor = c.isTrigger_;
  // Contacts and raycasts get from a fixture back to its record through this pointer.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    // CreateFixture clones the shape, so shapes on the caller's stack may go away right after.
    r.fixtures.push_back(target->CreateFixture(&def));
  };
  // Box2D's fixtures of a collider, from what the collider says it is, placed on the body.
  struct Box2DShape final : ShapeSink2D {
    std::function<b2Vec2(Vec2)> place;
    std::function<void(const b2Shape&)> add;
    float angle = 0;
    void Box(Vec2 center, Vec2 half) override {
      b2PolygonShape shape;
      // Flat boxes are widened to Box2D's slop, as a polygon without area cannot be used.
      shape.SetAsBox(std::max(half.x, b2_linearSlop), std::max(half.y, b2_linearSlop), place(center), angle);
      add(shape);
    }
    void Circle(Vec2 center, float radius) override {
      b2CircleShape shape;
      shape.m_p = place(center);
      shape.m_radius = std::max(radius, b2_linearSlop);
      add(shape);
    }
    void Polygon(const std::vector<Vec2>& outline) override {
      std::vector<Vec2> pts;
      for (Vec2 q : outline) pts.push_back(V(place(q)));
      // A scale negative on one axis reverses the winding, and both Convex and Triangulate expect
      // counter-clockwise corners.
      if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
      std::vector<std::vector<Vec2>> pieces;
      // One polygon if Box2D can take it whole; too many corners or a dent means a fixture per
      // triangle.
      if (pts.size() <= static_cast<size_t>(b2_maxPolygonVertices) && Convex(pts)) pieces.push_back(pts);
      else pieces = Triangulate(pts);
      for (const auto& piece : pieces) {
        // Slivers are dropped one by one, so the rest of the outline still collides; the warning
        // at the end comes only when nothing was left.
        if (!UsablePolygon(piece)) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) v[i] = B(piece[i]);
        b2PolygonShape shape;
        shape.Set(v, static_cast<int32>(piece.size()));
        add(shape);
      }
    }
  } made;
  made.place = place;
  made.add = add;
  made.angle = angle;
  c.DescribeShape(made, as);
  if (r.fixtures.empty())
    Debug::LogWarning(c.Type().name + " on '" + c.gameObject().name() + "' has no usable area");
}

// Rebuilds a collider from nothing: old fixtures go, the owning body is looked up again, and new
// fixtures are made on that body or on a static one of its own.
void World2D::ResolveCollider(Collider2DRecord& r) {
  Collider2D& c = *r.collider;
  DestroyFixtures(r);
  Body2DRecord* nb = FindBody(c);
  if (r.body && r.body != nb) {
    EraseValue(r.body->colliders, &r);
    r.body->massDirty = true;
  }
  r.trigger = c.isTrigger_;
  // The fixtures have this scale worked into them, so a different scale later means a rebuild, not
  // just a move.
  r.bakedScale = c.transform().lossyScale();
  r.onBodyObject = nb && &nb->rb->gameObject() == &c.gameObject();
  Transform& ct = c.transform();
  if (nb) {
    if (r.own) world_.DestroyBody(r.own);
    r.own = nullptr;
    EnsureBody(*nb);
    // Added only on a change of body; a rebuild on the same body must not list the collider twice.
    if (r.body != nb) nb->colliders.push_back(&r);
    r.body = nb;
    nb->massDirty = true;
    b2Vec2 p{0, 0};
    float angle = 0;
    if (!r.onBodyObject) {
      // Where the collider's frame sits in the body's frame.
      Vec3 cp = ct.position();
      b2Vec2 world{cp.x, cp.y};
      // For a body at (5, 0) after a quarter turn, a collider at (5, 2) sits at (2, 0) in the
      // body's frame.
      p = nb->body->GetLocalPoint(world);
      angle = ZAngle(ct.rotation()) - nb->body->GetAngle();
      r.chain = ChainHash(&ct, &nb->rb->transform());
    }
    CreateFixtures(r, nb->body, p, angle);
    return;
  }
  r.body = nullptr;
  Vec3 cp = ct.position();
  if (!r.own) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.userData.pointer = 0;
    r.own = world_.CreateBody(&def);
  }
  // The pose goes on the static body and the fixtures sit at its origin, so SyncFromTransforms can
  // move the collider with a single SetTransform.
  r.own->SetTransform({cp.x, cp.y}, ZAngle(ct.rotation()));
  r.chain = ChainHash(&ct, nullptr);
  CreateFixtures(r, r.own, {0, 0}, 0);
}

void World2D::DestroyJoint(Joint2DRecord& j) {
  if (j.wheel) world_.DestroyJoint(j.wheel);
  j.wheel = nullptr;
}

void World2D::ResolveJoint(Joint2DRecord& r) {
  DestroyJoint(r);
  WheelJoint2D& j = *r.joint;
  Rigidbody2D* own = nullptr;
  // Looks only at the joint's own object, not at its parents as FindBody does.
  for (const auto& comp : j.gameObject().components())
    if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->record_) own = rb;
  Rigidbody2D* other = j.connectedBody_.Get();
  if (!own || !other || !other->record_ || own == other) {
    // Logged once per failure; the flag is cleared after a successful build, so a later loss of a
    // body is reported again.
    if (!r.reported) {
      r.reported = true;
      Debug::LogWarning("WheelJoint2D on '" + j.gameObject().name() + "' needs an active Rigidbody2D on its object" +
                        " and another as its connected body");
    }
    return;
  }
  Body2DRecord& a = *own->record_;
  Body2DRecord& b = *other->record_;
  EnsureBody(a);
  EnsureBody(b);
  Vec3 sa = own->transform().lossyScale();
  Vec3 sb = other->transform().lossyScale();
  b2WheelJointDef def;
  // Box2D frames carry no scale, so the object's scale is applied to the anchor first.
  b2Vec2 anchor = a.body->GetWorldPoint({j.anchor_.x * sa.x, j.anchor_.y * sa.y});
  float axisAngle = j.suspension_.angle * kDeg2Rad;
  // The angle is measured in the body's frame: 90 degrees gives (0, 1), the body's own up, which
  // is then turned into world space.
  b2Vec2 axis = a.body->GetWorldVector({std::cos(axisAngle), std::sin(axisAngle)});
  def.Initialize(a.body, b.body, anchor, axis);
  // Initialize derived the wheel's anchor from the shared world point, meaning the wheel's present
  // place is its rest position; a manual anchor replaces that.
  if (!j.autoConfigureConnectedAnchor_) def.localAnchorB = {j.connectedAnchor_.x * sb.x, j.connectedAnchor_.y * sb.y};
  def.enableMotor = j.useMotor_;
  def.motorSpeed = -j.motor_.motorSpeed * kDeg2Rad;
  def.maxMotorTorque = std::max(0.0f, j.motor_.maxMotorTorque);
  if (j.suspension_.frequency > 0) {
    // Stiffness depends on the masses of both bodies, which is why Flush resets masses before it
    // resolves joints.
    b2LinearStiffness(def.stiffness, def.damping, j.suspension_.frequency, j.suspension_.dampingRatio, a.body, b.body);
  } else {
    def.enableLimit = true;  // no spring: the wheel stays at its anchor
    def.lowerTranslation = def.upperTranslation = 0;
  }
  def.collideConnected = j.enableCollision_;
  r.wheel = static_cast<b2WheelJoint*>(world_.CreateJoint(&def));
  r.reported = false;
}

void World2D::Flush() {
  if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty()) return;
  // Walks by index, so entries appended during the loop are handled too and cannot invalidate it;
  // the other two lists work alike.
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    Body2DRecord* b = dirtyBodies_[i];
    b->dirty = false;
    if (!b->body) EnsureBody(*b);
    else ApplyBodySettings(*b);
  }
  dirtyBodies_.clear();
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    Collider2DRecord* r = dirtyColliders_[i];
    r->dirty = false;
    ResolveCollider(*r);
  }
  dirtyColliders_.clear();
  // Waits until all colliders have joined or left, so each changed body is weighed once, with its
  // final set of fixtures.
  for (Body2DRecord* b : bodies_)
    if (b->massDirty) ResetMass(*b);
  for (size_t i = 0; i < dirtyJoints_.size(); ++i) {
    Joint2DRecord* j = dirtyJoints_[i];
    j->dirty = false;
    ResolveJoint(*j);
  }
  dirtyJoints_.clear();
}

// --- Stepping ------------------------------------------------------------------------

void World2D::SyncFromTransforms() {
  // The first Flush gives new bodies a b2Body to sync; the one at the end rebuilds what this pass
  // marks.
  Flush();
  for (Body2DRecord* b : bodies_) {
    if (!b->body) continue;
    Rigidbody2D& rb = *b->rb;
    Transform& t = rb.transform();
    // A requested position wins over a change of the transform in this pass, and the angle stays
    // as it was.
    if (b->hasTarget) {
      b->body->SetTransform(B(b->target), b->body->GetAngle());
      b->body->SetAwake(true);
      b->hasTarget = false;
    } else {
      uint64_t h = ChainHash(&t, nullptr);
      if (h != b->chain) {
        b->chain = h;
        Vec3 p = t.position();
        b->body->SetTransform({p.x, p.y}, ZAngle(t.rotation()));
        b->body->SetAwake(true);
        Vec3 s = t.lossyScale();
        // Only fixtures on the body's own object are checked here; child colliders are compared in
        // the loop further down.
        for (Collider2DRecord* r : b->colliders)
          if (r->onBodyObject && !(r->bakedScale == s)) MarkDirty(r);
      }
    }
    // Frozen axes: no speed along them now, and the position is put back after the step.
    b2Vec2 v = b->body->GetLinearVelocity();
    if (HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    if (b->body->GetType() == b2_dynamicBody) b->body->SetLinearVelocity(v);
    // Kept for the callbacks: after the step the solver has already changed the speed the bodies
    // met with.
    b->preVelocity = b->body->GetLinearVelocity();
    b->prePosition = b->body->GetPosition();
  }
  for (Collider2DRecord* r : colliders_) {
    if (r->dirty) continue;
    Transform& ct = r->collider->transform();
    if (r->body) {
      if (r->onBodyObject) continue;
      bool reached = false;
      uint64_t h = ChainHash(&ct, &r->body->rb->transform(), &reached);
      // Not reaching the body means the collider was moved out from under it in the hierarchy; a
      // changed hash means it shifted within.
      if (!reached || h != r->chain) MarkDirty(r);
    } else if (r->own) {
      uint64_t h = ChainHash(&ct, nullptr);
      if (h == r->chain) continue;
      r->chain = h;
      // FindBody catches an object that was moved below a body; plain moves take the cheaper path
      // after this check.
      if (!(ct.lossyScale() == r->bakedScale) || FindBody(*r->collider)) {
        MarkDirty(r);
        continue;
      }
      Vec3 p = ct.position();
      r->own->SetTransform({p.x, p.y}, ZAngle(ct.rotation()));
    }
  }
  Flush();
}

void World2D::WriteBack() {
  for (Body2DRecord* b : bodies_) {
    // Sleeping bodies have not moved, and static and kinematic ones follow their transforms, so
    // none of these is written.
    if (!b->body || b->body->GetType() != b2_dynamicBody || !b->body->IsAwake()) continue;
    Rigidbody2D& rb = *b->rb;
    b2Vec2 p = b->body->GetPosition();
    bool fx = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
    bool fy = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (fx || fy) {
      // Contacts can still push a body along a frozen axis during the step, so the position from
      // before is restored on that axis alone.
      if (fx) p.x = b->prePosition.x;
      if (fy) p.y = b->prePosition.y;
      b->body->SetTransform(p, b->body->GetAngle());
      b2Vec2 v = b->body->GetLinearVelocity();
      if (fx) v.x = 0;
      if (fy) v.y = 0;
      b->body->SetLinearVelocity(v);
    }
    Transform& t = rb.transform();
    float z = t.position().z;
    // Depth is kept, but the rotation becomes a pure turn about Z.
    t.SetPositionAndRotation({p.x, p.y, z}, Quat::AngleAxis(b->body->GetAngle() * kRad2Deg, Vec3::Forward()));
    // Stores the hash of the world's own write, or the next sync would read it as a move by a
    // script.
    b->chain = ChainHash(&t, nullptr);
  }
}

void World2D::Prepare() {
  if (stepping_) return;
  SyncFromTransforms();
}

void World2D::Step(float dt) {
  // Leftover pairs still need a step in an empty world, so that they can end.
  if (empty() && tracker_.pairs().empty()) return;
  stepping_ = true;
  SyncFromTransforms();
  world_.Step(dt, 8, 3);
  WriteBack();
  CollectPairs();
  // Cleared before the callbacks, so a raycast made inside one syncs through Prepare as usual.
  stepping_ = false;
  callbacks_.DispatchAll();
}

void World2D::CollectPairs() {
  tracker_.BeginStep();
  for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
    // The list also holds pairs whose bounding boxes merely overlap.
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    auto* ra = reinterpret_cast<Collider2DRecord*>(fa->GetUserData().pointer);
    auto* rb = reinterpret_cast<Collider2DRecord*>(fb->GetUserData().pointer);
    // Two fixtures of one collider, such as the triangles of a concave outline, make no pair.
    if (!ra || !rb || ra == rb) continue;
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    // Box2D computes no contact points for sensors, so only the fact of the overlap is recorded.
    if (trigger) {
      tracker_.Add(ra->key, rb->key, true, Collision2D::Stored{}, false);
      continue;
    }
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    const int n = c->GetManifold()->pointCount;
    // Box2D's normal points from A to B; stored normals point towards the first (A).
    for (int i = 0; i < n; ++i)
      tracker_.Add(ra->key, rb->key, false, Collision2D::Stored{V(wm.points[i]), -V(wm.normal), wm.separations[i]}, true);
    // Touching without points still counts, so the pair is not taken for ended.
    if (n == 0) tracker_.Add(ra->key, rb->key, false, Collision2D::Stored{}, false);
  }
  tracker_.EndStep();
}

// --- Callbacks -----------------------------------------------------------------------

Rigidbody2D* World2D::Side::BodyOf(const Collider2D& c) {
  return c.record_ && c.record_->body ? c.record_->body->rb : nullptr;
}

Vec2 World2D::Side::VelocityOf(const Collider2D& c) {
  return c.record_ && c.record_->body ? V(c.record_->body->preVelocity) : Vec2{};
}

// --- Queries -------------------------------------------------------------------------

namespace {
// Steers Box2D by return value: -1 skips a fixture, while returning its fraction cuts the ray
// there. Later reports are thus no farther, and the last one accepted is the nearest.
struct Ray2DCallback final : b2RayCastCallback {
  int mask = 0;
  bool triggers = false;
  Collider2DRecord* best = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
    auto* r = reinterpret_cast<Collider2DRecord*>(f->GetUserData().pointer);
    if (!r || (!triggers && f->IsSensor())) return -1;
    int layer = r->collider->gameObject().layer();
    if (layer < 0 || layer >= 32 || !(mask & (1 << layer))) return -1;
    best = r;
    point = p;
    normal = n;
    fraction = frac;
    return frac;
  }
};
}  // namespace

RaycastHit2D World2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  Prepare();
  RaycastHit2D hit;
  float len = direction.Magnitude();
  // Written as a negation so that a NaN distance is refused too.
  if (len < kEpsilon || !(distance > 0)) return hit;
  Vec2 dir = direction / len;
  // Unlimited rays end just past the farthest fixture, keeping fractions precise.
  float reach = 0;
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      for (b2Vec2 corner : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                            b2Vec2(box.upperBound.x, box.lowerBound.y)})
        reach = std::max(reach, (V(corner) - origin).Magnitude());
    }
  // An infinite distance with the farthest corner 20 away gives a ray of 21.
  float length = std::min(distance, reach + 1.0f);
  Ray2DCallback cb;
  cb.mask = layerMask;
  cb.triggers = queriesHitTriggers_;
  world_.RayCast(&cb, B(origin), B(origin + dir * length));
  if (!cb.best) return hit;
  hit.collider = cb.best->collider;
  hit.point = V(cb.point);
  hit.normal = V(cb.normal);
  hit.fraction = cb.fraction;
  // Fractions refer to the shortened ray, not to the distance asked for: 0.5 on a ray of 21 is
  // 10.5.
  hit.distance = cb.fraction * length;
  hit.rigidbody = cb.best->body ? cb.best->body->rb : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &cb.best->collider->transform();
  return hit;
}

}  // namespace eng::detail
