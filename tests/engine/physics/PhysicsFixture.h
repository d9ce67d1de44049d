// Shared set-up of the physics tests: a harness with the physics layer, small builders for
// boxes, bodies and cameras, and a probe that records contact and trigger callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace eng::test {

/// Records "<object>.<Callback>:<other object>" for every contact and trigger callback.
class ContactProbe : public Component {
 public:
  void OnTriggerEnter(Collider& o) override { Record("TriggerEnter", o.gameObject().name()); }
  void OnTriggerStay(Collider& o) override { Record("TriggerStay", o.gameObject().name()); }
  void OnTriggerExit(Collider& o) override { Record("TriggerExit", o.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override { Record("CollisionEnter", c.gameObject().name()); }
  void OnCollisionStay(const Collision& c) override { Record("CollisionStay", c.gameObject().name()); }
  void OnCollisionExit(const Collision& c) override { Record("CollisionExit", c.gameObject().name()); }

  void Record(const std::string& what, const std::string& other) {
    log.push_back(what + ":" + other);
    All().push_back(gameObject().name() + "." + what + ":" + other);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& l : log)
      if (l.rfind(what + ":", 0) == 0) ++n;
    return n;
  }
  static std::vector<std::string>& All() {
    static std::vector<std::string> all;
    return all;
  }

  std::vector<std::string> log;
};

/// Runs each test in a fresh headless engine with the physics layer installed.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : h(Options()) { ContactProbe::All().clear(); }
  static HarnessOptions Options() {
    RegisterEngineTypes();
    return {};
  }

  /// A box with a collider; `size` in world units.
  static GameObject* Box(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  static Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
  }
  /// A main camera at `position` looking along `forward`.
  static Camera* MainCamera(Vec3 position, Vec3 forward) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().SetRotation(Quat::LookRotation(forward));
    return go->AddComponent<Camera>();
  }
  /// Runs for about `fixedSteps` physics steps (frames are 1/60 s, steps 0.02 s).
  void Steps(int fixedSteps) { h.RunSeconds(fixedSteps * 0.02); }

  Harness h;
};

}  // namespace eng::test
