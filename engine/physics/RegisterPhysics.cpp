/*
 * Registers the physics types by name and plugs the physics worlds into the engine's module list.
 * Install creates the two worlds, makes them current and hooks them into the fixed step and scene
 * changes; Uninstall reverses that for the same engine. All of it works on one static state, which
 * the hooks look up each time they run.
 */
#include "engine/physics/RegisterPhysics.h"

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

// The unique pointers own the worlds, while SetCurrent receives borrowed pointers that must be
// cleared before these are reset.
struct PhysicsState {
  std::unique_ptr<detail::World3D> world3d;
  std::unique_ptr<detail::World2D> world2d;
  std::vector<int> hooks;
  Engine* engine = nullptr;
};

// A function-local static, created at the first call, which lets capture-free hook lambdas reach
// the worlds.
PhysicsState& State() {
  static PhysicsState s;
  return s;
}

void Install(Engine& engine) {
  PhysicsState& s = State();
  s.engine = &engine;
  s.world3d = std::make_unique<detail::World3D>();
  detail::World3D::SetCurrent(s.world3d.get());
  s.world2d = std::make_unique<detail::World2D>();
  detail::World2D::SetCurrent(s.world2d.get());
  // After each round of FixedUpdate: simulate, sync transforms, then contact and trigger callbacks.
  s.hooks.push_back(engine.AddHook(FramePhase::FixedStep, [] {
    PhysicsState& st = State();
    float dt = Time::fixedDeltaTime();
    // 3D is stepped to completion before 2D, both with the same fixed time step.
    if (st.world3d) st.world3d->Step(dt);
    if (st.world2d) st.world2d->Step(dt);
  }));
  s.hooks.push_back(engine.AddHook(FramePhase::SceneUnloading, [] {
    // Set here and cleared by the SceneLoaded hook below, so the flag covers the whole span
    // between the two phases.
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
  // Only the engine stored by the latest Install may tear the worlds down; a call for another
  // engine returns with nothing changed.
  if (s.engine != &engine) return;
  for (int id : s.hooks) engine.RemoveHook(id);
  s.hooks.clear();
  // Clearing the current pointer first means that lookups made while the world is being destroyed
  // get null.
  detail::World3D::SetCurrent(nullptr);
  s.world3d.reset();
  detail::World2D::SetCurrent(nullptr);
  s.world2d.reset();
  s.engine = nullptr;
}

}  // namespace

void RegisterPhysicsTypes() {
  // Values must match the C++ enum bit for bit. The grouped names are unions, for example
  // FreezePosition 14 = 2 + 4 + 8.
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

  // Components and records are registered by name alone here, with no fields chained on.
  RegisterComponent<Rigidbody>("Rigidbody");
  RegisterComponent<Collider>("Collider");
  RegisterComponent<BoxCollider>("BoxCollider");
  RegisterComponent<SphereCollider>("SphereCollider");
  RegisterComponent<CapsuleCollider>("CapsuleCollider");
  RegisterComponent<MeshCollider>("MeshCollider");
  RegisterRecord<ViewportRect>("Rect");
  RegisterComponent<Camera>("Camera");

  RegisterEnum<RigidbodyType2D>({{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  // FreezeAll 7 is 1 + 2 + 4; the bit positions are not those of the 3D constraints.
  RegisterEnum<RigidbodyConstraints2D>({{"None", 0},
                                        {"FreezePositionX", 1},
                                        {"FreezePositionY", 2},
                                        {"FreezePosition", 3},
                                        {"FreezeRotation", 4},
                                        {"FreezeAll", 7}});
  RegisterComponent<Rigidbody2D>("Rigidbody2D");
  RegisterComponent<Collider2D>("Collider2D");
  RegisterComponent<BoxCollider2D>("BoxCollider2D");
  RegisterComponent<CircleCollider2D>("CircleCollider2D");
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D");
  RegisterRecord<JointMotor2D>("JointMotor2D");
  RegisterRecord<JointSuspension2D>("JointSuspension2D");
  RegisterComponent<WheelJoint2D>("WheelJoint2D");

  EngineModules::Register("physics", Install, Uninstall);
  // Keeps a repeated call from adding the screen-point provider twice, while the type and module
  // registrations above are made again on each call.
  static bool automation = false;
  if (!automation) {
    automation = true;
    // Scripts' "tap @OBJECT" aims where the main camera shows the object, so the tap goes
    // through the same ray cast as a player's finger.
    Automation::AddScreenPointProvider(10, [](GameObject& go) { return Picking::ScreenPointOf(go); });
  }
}

}  // namespace eng
