// One fixed physics step of a small driving-game world, through the engine (game objects,
// components moving them in FixedUpdate, transform sync both ways, trigger and contact
// callbacks to counting components) against the same world written directly on Bullet
// (the same bodies and shapes, the same motion set through Bullet's API, poses read back
// into a plain array, trigger pairs found from the manifolds and diffed step to step).
//
// World: a ground, 10 trigger volumes across all lanes, and N boxes in 10 lanes: even
// boxes kinematic, swept to and fro through the volumes by their transform; odd boxes
// dynamic, sliding on the ground at a set speed and turning back at the ends.
//
// Prints "ratio physics_vs_bullet_N VALUE target <= 1.05" for 20, 200 and 2000 boxes; each
// side is timed in the same run, alternating, and the medians of 9 rounds are compared.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

// Counts heap allocations, to show that a running world allocates nothing per step.
// (GCC cannot see that these replacements pair malloc with free, hence the pragma.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kDt = 0.02f;
constexpr int kVolumes = 10;
constexpr float kKinematicY = 2.0f;
constexpr float kSpeed = 4.0f;
constexpr float kEnd = 22.0f;

struct Layout {
  float x0, z, phase;
  bool kinematic;
};

/// Ten lanes up to 200 boxes, more lanes beyond, so every world is as crowded.
int Lanes(int boxes) { return std::max(10, boxes / 20); }
float VolumeDepth(int boxes) { return Lanes(boxes) * 3.0f + 2.0f; }

Layout BoxLayout(int i, int boxes) {
  int lanes = Lanes(boxes);
  int lane = i % lanes;
  int slot = i / lanes;
  return {-20.0f + slot * 4.0f + (lane % 3) * 0.7f, lane * 3.0f - 1.5f * (lanes - 1), 0.37f * i, i % 2 == 0};
}
float VolumeX(int k) { return -18.0f + 4.0f * k; }
float KinematicX(const Layout& l, double t) { return l.x0 + 6.0f * static_cast<float>(std::sin(t * 1.5 + l.phase)); }

// --- Through the engine ----------------------------------------------------------

class Sweeper : public eng::Component {
 public:
  void FixedUpdate() override {
    if (layout.kinematic) {
      eng::Vec3 p = transform().position();
      p.x = KinematicX(layout, eng::Time::timeAsDouble());
      transform().SetPosition(p);
    } else {
      eng::Vec3 v = body->velocity();
      float x = transform().position().x;
      if (x > kEnd) direction = -1;
      if (x < -kEnd) direction = 1;
      v.x = direction * kSpeed;
      body->SetVelocity(v);
    }
  }
  Layout layout{};
  eng::Rigidbody* body = nullptr;
  float direction = 1;
};

class Counter : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider&) override { ++enters; }
  void OnTriggerExit(eng::Collider&) override { ++exits; }
  void OnCollisionStay(const eng::Collision& c) override { contacts += c.contactCount(); }
  long enters = 0, exits = 0, contacts = 0;
};

struct EngineWorld {
  std::unique_ptr<eng::Harness> h;
  eng::VirtualClock* clock = nullptr;
  explicit EngineWorld(int boxes) {
    eng::RegisterEngineTypes();
    h = std::make_unique<eng::Harness>();
    clock = static_cast<eng::VirtualClock*>(&h->engine().clock());
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({200, 1, 200});
    for (int k = 0; k < kVolumes; ++k) {
      eng::GameObject* v = eng::GameObject::Create("Volume");
      v->transform().SetPosition({VolumeX(k), 2, 0});
      auto* c = v->AddComponent<eng::BoxCollider>();
      c->SetSize({1, 4, VolumeDepth(boxes)});
      c->SetIsTrigger(true);
      v->AddComponent<Counter>();
    }
    for (int i = 0; i < boxes; ++i) {
      Layout l = BoxLayout(i, boxes);
      eng::GameObject* b = eng::GameObject::Create("Box");
      b->transform().SetPosition({l.kinematic ? KinematicX(l, 0) : l.x0, l.kinematic ? kKinematicY : 0.5f, l.z});
      b->AddComponent<eng::BoxCollider>();
      auto* rb = b->AddComponent<eng::Rigidbody>();
      rb->SetIsKinematic(l.kinematic);
      rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
      auto* s = b->AddComponent<Sweeper>();
      s->layout = l;
      s->body = rb;
      b->AddComponent<Counter>();
    }
    for (int i = 0; i < 50; ++i) Step();  // settle, build everything, warm the caches
  }
  /// One frame of exactly one fixed step.
  void Step() {
    clock->Advance(kDt);
    h->engine().Frame();
  }
};

// --- Directly on Bullet ----------------------------------------------------------

struct TriggerFilter final : btOverlapFilterCallback {
  // Ground and volumes are static; they never need to meet each other.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    return !(oa->isStaticObject() && ob->isStaticObject());
  }
};

struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  TriggerFilter filter;
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape volumeShape;
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> ground;
  std::vector<std::unique_ptr<btCollisionObject>> volumes;
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  std::vector<Layout> layouts;
  std::vector<float> directions;
  struct Pose {
    btVector3 p;
    btQuaternion q;
  };
  std::vector<Pose> poses;  // where a game would keep its objects' transforms
  std::vector<std::pair<const void*, const void*>> pairs, last;
  long enters = 0, exits = 0, contacts = 0;
  double time = 0;

  explicit BulletWorld(int n) : volumeShape(btVector3(0.5f, 2, VolumeDepth(n) / 2)) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity({0, -9.81f, 0});
    groundShape.setMargin(0.04f);
    ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
    ground->setFriction(0.6f);
    world.addRigidBody(ground.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    for (int k = 0; k < kVolumes; ++k) {
      auto v = std::make_unique<btCollisionObject>();
      v->setCollisionShape(&volumeShape);
      v->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      v->setWorldTransform(btTransform(btQuaternion::getIdentity(), {VolumeX(k), 2, 0}));
      v->forceActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(v.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      volumes.push_back(std::move(v));
    }
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < n; ++i) {
      Layout l = BoxLayout(i, n);
      float mass = l.kinematic ? 0 : 1;
      auto b = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &boxShape, l.kinematic ? btVector3(0, 0, 0) : inertia));
      btVector3 p(l.kinematic ? KinematicX(l, 0) : l.x0, l.kinematic ? kKinematicY : 0.5f, l.z);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      b->setInterpolationWorldTransform(b->getWorldTransform());
      b->setFriction(0.6f);
      b->setAngularFactor(0);
      if (l.kinematic) {
        b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        b->forceActivationState(DISABLE_DEACTIVATION);
      }
      world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      boxes.push_back(std::move(b));
      layouts.push_back(l);
      directions.push_back(1);
    }
    poses.resize(boxes.size());
    for (int i = 0; i < 50; ++i) Step();
  }

  void Step() {
    time += kDt;
    for (size_t i = 0; i < boxes.size(); ++i) {
      btRigidBody* b = boxes[i].get();
      const Layout& l = layouts[i];
      if (l.kinematic) {
        btTransform x = b->getWorldTransform();
        x.getOrigin().setX(KinematicX(l, time));
        b->setWorldTransform(x);
        b->setInterpolationWorldTransform(x);
      } else {
        float x = b->getWorldTransform().getOrigin().x();
        if (x > kEnd) directions[i] = -1;
        if (x < -kEnd) directions[i] = 1;
        btVector3 v = b->getLinearVelocity();
        v.setX(directions[i] * kSpeed);
        b->setLinearVelocity(v);
        b->activate(true);
      }
    }
    world.stepSimulation(kDt, 0, kDt);
    for (size_t i = 0; i < boxes.size(); ++i)
      if (!layouts[i].kinematic) {
        const btTransform& x = boxes[i]->getWorldTransform();
        poses[i] = {x.getOrigin(), x.getRotation()};
      }
    // Trigger pairs from the manifolds, diffed against the last step.
    pairs.clear();
    int m = dispatcher.getNumManifolds();
    for (int i = 0; i < m; ++i) {
      btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* a = man->getBody0();
      const btCollisionObject* b = man->getBody1();
      bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
      for (int j = 0; j < man->getNumContacts(); ++j) {
        float d = man->getContactPoint(j).getDistance();
        if (trigger && d <= 0) {
          pairs.emplace_back(std::min<const void*>(a, b), std::max<const void*>(a, b));
          break;
        }
        if (!trigger && d <= 0.01f) ++contacts;
      }
    }
    std::sort(pairs.begin(), pairs.end());
    size_t p = 0, q = 0;
    while (p < pairs.size() || q < last.size()) {
      if (q == last.size() || (p < pairs.size() && pairs[p] < last[q])) ++enters, ++p;
      else if (p == pairs.size() || last[q] < pairs[p]) ++exits, ++q;
      else ++p, ++q;
    }
    last.swap(pairs);
  }
};

void BM_Engine(benchmark::State& state) {
  EngineWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.Step();
}
BENCHMARK(BM_Engine)->Arg(20)->Arg(200)->Arg(2000);

void BM_Bullet(benchmark::State& state) {
  BulletWorld w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.Step();
  benchmark::DoNotOptimize(w.enters);
}
BENCHMARK(BM_Bullet)->Arg(20)->Arg(200)->Arg(2000);

void RatioLines() {
  for (int n : {20, 200, 2000}) {
    EngineWorld engine(n);
    BulletWorld bullet(n);
    long before = g_allocations.load();
    for (int i = 0; i < 100; ++i) engine.Step();
    std::printf("# %d boxes: %.2f heap allocations per engine step\n", n, (g_allocations.load() - before) / 100.0);
    // The boxes crowd together as the run goes on and a step costs more: both worlds stay at
    // the same step, so each round compares the same moment of the same run.
    for (int i = 0; i < 100; ++i) bullet.Step();
    auto r = bench::MeasurePair([&] { engine.Step(); }, [&] { bullet.Step(); }, n == 20 ? 2000 : n == 200 ? 300 : 30, 9);
    std::printf("# %d boxes: engine %.2f us, bullet %.2f us per step\n", n, r.a * 1e6, r.b * 1e6);
    bench::PrintRatio("physics_vs_bullet_" + std::to_string(n), r.ratio(), "<=", 1.05);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RatioLines();
  return 0;
}
