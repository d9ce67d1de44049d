/*
 * Ties physics to the engine's lifetime and describes its types for reflection. RegisterPhysics
 * records the enums, records and components, then hands Install and Uninstall to the engine's
 * module list. Install builds one 3D and one 2D world, publishes each as current and adds frame
 * hooks that step them and flag scene changes; Uninstall undoes this. The hooks and both functions
 * share one static state, so a single engine at a time owns the worlds.
 */
#include "engine/physics/PhysicsModule.h"

#include <memory>

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Picking.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/physics/World2D.h"
#include "engine/physics/World3D.h"

namespace eng {
namespace {

// Owns both worlds; the pointers given to SetCurrent are raw and borrow from here. The hook ids
// are kept so that Uninstall can remove exactly what Install added, and the engine pointer records
// who installed them.
struct PhysicsState {
  std::unique_ptr<detail::World3D> world3d;
  std::unique_ptr<detail::World2D> world2d;
  std::vector<int> hooks;
  Engine* engine = nullptr;
};

// Built on first use and kept until the program exits. The hook lambdas capture nothing and come
// through here, so they see the worlds as they are when the hook runs.
PhysicsState& State() {
  static PhysicsState s;
  return s;
}

void Install(Engine& engine) {
  PhysicsState& s = State();
  s.engine = &engine;
  s.world3d = std::make_unique<detail::World3D>();
  // Published as soon as it exists, because the static Physics calls reach the world only through
  // this pointer.
  detail::World3D::SetCurrent(s.world3d.get());
  s.world2d = std::make_unique<detail::World2D>();
  detail::World2D::SetCurrent(s.world2d.get());
  // After each round of FixedUpdate: simulate, sync transforms, then contact and trigger callbacks.
  s.hooks.push_back(engine.AddHook(FramePhase::FixedStep, [] {
    // The worlds are tested before use, since the pointers are null until Install has run and
    // again after Uninstall.
    PhysicsState& st = State();
    float dt = Time::fixedDeltaTime();
    // Both worlds advance by the same fixed step, with the 3D step returning before the 2D one
    // begins. 3D callbacks made during Step therefore run before the 2D bodies have moved.
    if (st.world3d) st.world3d->Step(dt);
    if (st.world2d) st.world2d->Step(dt);
  }));
  s.hooks.push_back(engine.AddHook(FramePhase::SceneUnloading, [] {
    // The flag stays set from the start of unloading until the SceneLoaded hook clears it, so both
    // worlds can tell teardown from ordinary play.
    if (auto& w = State().world3d) w->SetUnloading(true);
    if (auto& w = State().world2d) w->SetUnloading(true);
  }));
  s.hooks.push_back(engine.AddHook(FramePhase::SceneLoaded, [] {
    if (auto& w = State().world3d) w->SetUnloading(false);
    if (auto& w = State().world2d) w->SetUnloading(false);
  }));
}

void Uninstall(Engine& engine) {
  PhysicsState& s = State();
  // An engine that does not own the current state leaves it alone. This also makes a second
  // Uninstall for the same engine harmless, as the owner is null by then.
  if (s.engine != &engine) return;
  // Hooks go first, so no frame phase can call into a world that is being taken down.
  for (int id : s.hooks) engine.RemoveHook(id);
  s.hooks.clear();
  // The current pointer is cleared before the world is destroyed. Code that asks for the world
  // during destruction then finds null, not a half-destroyed object.
  detail::World3D::SetCurrent(nullptr);
  s.world3d.reset();
  detail::World2D::SetCurrent(nullptr);
  s.world2d.reset();
  s.engine = nullptr;
}

}  // namespace

void RegisterPhysics() {
  // The numbers repeat the bits of the C++ enum and must change with it. Combined names are sums
  // of their axes: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 16 + 32 + 64 = 112, and
  // FreezeAll is 14 + 112 = 126.
  RegisterEnum<RigidbodyConstraints>({{"None", 0},
                                      {"FreezePositionX", 2},
                                      {"FreezePositionY", 4},
                                      {"FreezePositionZ", 8},
                                      {"FreezePosition", 14},
                                      {"FreezeRotationX", 16},
                                      {"FreezeRotationY", 32},
                                      {"FreezeRotationZ", 64},
                                      {"FreezeRotation", 112},
                                      {"FreezeAll", 126}});
  RegisterEnum<CollisionDetectionMode>({{"Discrete", 0}, {"Continuous", 1}});
  RegisterEnum<CameraClearFlags>({{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});

  // Each quoted name is bound to a member pointer, so a member can be renamed in C++ while its
  // registered name stays the same.
  RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("constraints", &Rigidbody::constraints_)
      .Field("collisionDetectionMode", &Rigidbody::collisionDetection_);

  // Holds the fields common to the 3D shapes. It is registered ahead of the shapes that name it as
  // their Base, which therefore list only their own fields.
  RegisterComponent<Collider>("Collider")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_);
  RegisterComponent<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Field("center", &BoxCollider::center_)
      .Field("size", &BoxCollider::size_);
  RegisterComponent<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("center", &SphereCollider::center_)
      .Field("radius", &SphereCollider::radius_);
  RegisterComponent<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  RegisterComponent<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Field("convex", &MeshCollider::convex_)
      .Field("vertices", &MeshCollider::vertices_)
      .Field("triangles", &MeshCollider::triangles_);

  // The registered name differs from the C++ type name. The record comes before Camera, whose rect
  // field uses it.
  RegisterRecord<ViewportRect>("Rect")
      .Field("x", &ViewportRect::x)
      .Field("y", &ViewportRect::y)
      .Field("width", &ViewportRect::width)
      .Field("height", &ViewportRect::height);
  RegisterComponent<Camera>("Camera")
      .Field("orthographic", &Camera::orthographic_)
      .Field("fieldOfView", &Camera::fieldOfView_)
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("nearClipPlane", &Camera::near_)
      .Field("farClipPlane", &Camera::far_)
      .Field("rect", &Camera::rect_)
      .Field("depth", &Camera::depth_)
      .Field("clearFlags", &Camera::clearFlags_)
      .Field("backgroundColor", &Camera::backgroundColor_)
      .Field("cullingMask", &Camera::cullingMask_);

  RegisterEnum<RigidbodyType2D>({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  // These bits differ from the 3D set: 4 means FreezeRotation here but FreezePositionY there, so
  // raw values cannot be carried from one to the other.
  RegisterEnum<RigidbodyConstraints2D>({{"None", 0},
                                        {"FreezePositionX", 1},
                                        {"FreezePositionY", 2},
                                        {"FreezePosition", 3},
                                        {"FreezeRotation", 4},
                                        {"FreezeAll", 7}});
  RegisterComponent<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("linearDrag", &Rigidbody2D::linearDrag_)
      .Field("angularDrag", &Rigidbody2D::angularDrag_)
      .Field("constraints", &Rigidbody2D::constraints_);
  RegisterComponent<Collider2D>("Collider2D")
      .Field("isTrigger", &Collider2D::isTrigger_)
      .Field("offset", &Collider2D::offset_)
      .Field("friction", &Collider2D::friction_)
      .Field("bounciness", &Collider2D::bounciness_);
  RegisterComponent<BoxCollider2D>("BoxCollider2D").Base<Collider2D>().Field("size", &BoxCollider2D::size_);
  RegisterComponent<CircleCollider2D>("CircleCollider2D").Base<Collider2D>().Field("radius", &CircleCollider2D::radius_);
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D").Base<Collider2D>().Field("points", &PolygonCollider2D::points_);
  // The motor and suspension records are registered before WheelJoint2D, which has a field of
  // each.
  RegisterRecord<JointMotor2D>("JointMotor2D")
      .Field("motorSpeed", &JointMotor2D::motorSpeed)
      .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  RegisterRecord<JointSuspension2D>("JointSuspension2D")
      .Field("dampingRatio", &JointSuspension2D::dampingRatio)
      .Field("frequency", &JointSuspension2D::frequency)
      .Field("angle", &JointSuspension2D::angle);
  RegisterComponent<WheelJoint2D>("WheelJoint2D")
      .Field("connectedBody", &WheelJoint2D::connectedBody_)
      .Field("anchor", &WheelJoint2D::anchor_)
      .Field("connectedAnchor", &WheelJoint2D::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &WheelJoint2D::autoConfigureConnectedAnchor_)
      .Field("useMotor", &WheelJoint2D::useMotor_)
      .Field("motor", &WheelJoint2D::motor_)
      .Field("suspension", &WheelJoint2D::suspension_)
      .Field("enableCollision", &WheelJoint2D::enableCollision_);

  EngineModules::Register("physics", Install, Uninstall);
  // The registrations above run on every call, but the provider is appended only on the first. The
  // flag is static, so it outlives any engine.
  static bool automation = false;
  if (!automation) {
    automation = true;
    // Scripts' "tap @OBJECT" aims where the main camera shows the object, so the tap goes
    // through the same ray cast as a player's finger.
    Automation::AddScreenPointProvider(10, [](GameObject& go) { return Picking::ScreenPointOf(go); });
  }
}

}  // namespace eng
