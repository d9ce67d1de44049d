// Ten cars driving, one physics step per frame: through the engine (the car kit's
// CarController on game objects: controls, springs, anti-roll, drag, the wall guard, wheel
// objects turned and sprung, transforms synced both ways) against ten raw btRaycastVehicles
// in a raw Bullet world with the same bodies (a compound chassis box, four wheels, the same
// tuning and the same controls, poses and wheel transforms read back into plain arrays). The
// ground is the same two-triangle mesh on both sides; the raw side's wheel rays use Bullet's
// own ray test. The raw side also has the kit's anti-roll bars and wall guard, written on
// Bullet, so both sides drive the same car.
//
// Each car circles on its own patch of the ground, both sides' cars held at the same speed
// by the same cruise control (the mean speeds are printed). Prints
// "ratio vehicle_vs_bullet VALUE target <= 1.1"; both sides are timed in the same run,
// alternating, and the medians of 9 rounds are compared.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "kits/RegisterKits.h"
#include "kits/vehicles/CarController.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 10;
constexpr float kHalf = 250;  // the ground: two triangles 500 m across
constexpr float kMass = 1200;
const btVector3 kWheels[4] = {{-0.82f, 0, 1.35f}, {0.82f, 0, 1.35f}, {-0.82f, 0, -1.35f}, {0.82f, 0, -1.35f}};

/// The speed each car holds, in m/s: both sides drive the same speeds, so the same wheels
/// spin, slip and steer on both.
constexpr float kCruise = 10.0f;

/// The controls both sides give car `i` at time `t` going `speed` m/s forward: a cruise
/// control holding kCruise, circling on its own patch of the ground with a slow sway of the
/// wheel.
kits::VehicleControls ControlsAt(int i, double t, float speed) {
  kits::VehicleControls c;
  c.throttle = std::clamp((kCruise - speed) * 0.5f, 0.0f, 1.0f);
  c.steer = 0.5f + 0.15f * static_cast<float>(std::sin(t * 0.5 + i));
  return c;
}

// --- Through the engine ----------------------------------------------------------

struct EngineSide {
  std::unique_ptr<eng::Harness> h;
  eng::VirtualClock* clock = nullptr;
  std::vector<kits::CarController*> cars;
  double time = 0;

  EngineSide() {
    eng::RegisterEngineTypes();
    kits::RegisterKitTypes();
    h = std::make_unique<eng::Harness>();
    clock = static_cast<eng::VirtualClock*>(&h->engine().clock());
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->AddComponent<eng::MeshCollider>()->SetMesh(
        {{-kHalf, 0, -kHalf}, {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {-kHalf, 0, kHalf}}, {0, 2, 1, 0, 3, 2});
    for (int i = 0; i < kCars; ++i) {
      eng::GameObject* car = eng::GameObject::Create("Car");
      car->transform().SetPosition({(i % 5) * 70.0f - 140, 0.6f, (i / 5) * 70.0f - 35});
      car->AddComponent<eng::Rigidbody>()->SetMass(kMass);
      eng::GameObject* body = eng::GameObject::Create("Body");
      body->transform().SetParent(&car->transform(), false);
      body->transform().SetLocalPosition({0, 0.5f, 0});
      body->AddComponent<eng::BoxCollider>()->SetSize({1.8f, 0.8f, 4.2f});
      auto* cc = car->AddComponent<kits::CarController>();
      for (const btVector3& p : kWheels) {
        eng::GameObject* w = eng::GameObject::Create("Wheel");
        w->transform().SetParent(&car->transform(), false);
        w->transform().SetLocalPosition({p.x(), p.y(), p.z()});
        cc->wheels.push_back(&w->transform());
      }
      cars.push_back(cc);
    }
    for (int i = 0; i < 250; ++i) Step();  // build everything, settle on the springs, reach the speed
  }
  void Step() {
    time += kDt;
    for (int i = 0; i < kCars; ++i) cars[i]->SetDriverControls(ControlsAt(i, time, cars[i]->ForwardSpeed()));
    clock->Advance(kDt);
    h->engine().Frame();
  }
};

// --- Directly on Bullet ----------------------------------------------------------

/// Bullet's default vehicle raycaster with the chassis left out (the wheel rays start inside
/// the chassis box, as the kit's do).
struct NotMeRaycaster final : btVehicleRaycaster {
  btDynamicsWorld* world;
  const btCollisionObject* self;
  NotMeRaycaster(btDynamicsWorld* w, const btCollisionObject* s) : world(w), self(s) {}
  struct Callback final : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s) : ClosestRayResultCallback(a, b), self(s) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
      return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
    }
  };
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(from, to, self);
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
};

/// The kit's wall guard written on Bullet: the chassis box swept along the step's motion
/// sees every solid but the car itself and trigger volumes.
struct GuardCallback final : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  GuardCallback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
      : ClosestConvexResultCallback(a, b), self(s) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
           ClosestConvexResultCallback::needsCollision(p);
  }
};

struct BulletSide {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btVector3 groundVertices[4] = {{-kHalf, 0, -kHalf}, {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {-kHalf, 0, kHalf}};
  int groundTriangles[6] = {0, 2, 1, 0, 3, 2};
  btTriangleIndexVertexArray groundMesh{2, groundTriangles, 3 * sizeof(int), 4, &groundVertices[0][0], sizeof(btVector3)};
  btBvhTriangleMeshShape groundShape{&groundMesh, true};
  btBoxShape chassisBox{btVector3(0.9f, 0.4f, 2.1f)};
  btBoxShape guardBox{btVector3(0.85f, 0.35f, 2.05f)};  // the chassis' bounds less 5 cm, as the kit's
  const btVector3 guardCentre{0, 0.5f, 0};
  std::unique_ptr<btRigidBody> ground;
  struct Car {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<NotMeRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    float steer = 0;
  };
  std::vector<Car> cars;
  struct Pose {
    btVector3 p;
    btQuaternion q;
  };
  std::vector<Pose> poses, wheels;  // where a game would keep its objects' transforms
  double time = 0;
  kits::CarTuning tuning = kits::CarController::PresetTuning(kits::CarPreset::RoadCar);

  BulletSide() {
    world.setGravity({0, -9.81f, 0});
    ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground->setWorldTransform(btTransform::getIdentity());
    world.addRigidBody(ground.get());
    const kits::ChassisWheelSetup& s = tuning.wheel;
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = s.stiffness;
    t.m_suspensionDamping = s.damping * 2 * std::sqrt(s.stiffness);
    t.m_suspensionCompression = 0.7f * t.m_suspensionDamping;
    t.m_maxSuspensionTravelCm = s.travel * 100;
    t.m_frictionSlip = s.frictionSlip;
    t.m_maxSuspensionForce = kMass * 9.81f * 4;
    for (int i = 0; i < kCars; ++i) {
      Car c;
      c.shape = std::make_unique<btCompoundShape>(false, 1);
      c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.5f, 0}), &chassisBox);
      btVector3 inertia;
      c.shape->calculateLocalInertia(kMass, inertia);
      c.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, c.shape.get(), inertia));
      c.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {(i % 5) * 70.0f - 140, 0.6f, (i / 5) * 70.0f - 35}));
      c.body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(c.body.get());
      c.raycaster = std::make_unique<NotMeRaycaster>(&world, c.body.get());
      c.vehicle = std::make_unique<btRaycastVehicle>(t, c.body.get(), c.raycaster.get());
      c.vehicle->setCoordinateSystem(0, 1, 2);
      for (const btVector3& p : kWheels) {
        btWheelInfo& w = c.vehicle->addWheel(p + btVector3(0, s.restLength, 0), {0, -1, 0}, {-1, 0, 0}, s.restLength,
                                             s.radius, t, p.z() > 0);
        w.m_rollInfluence = s.rollInfluence;
      }
      world.addAction(c.vehicle.get());
      cars.push_back(std::move(c));
    }
    poses.resize(kCars);
    wheels.resize(kCars * 4);
    for (int i = 0; i < 250; ++i) Step();
  }
  ~BulletSide() {
    for (Car& c : cars) {
      world.removeAction(c.vehicle.get());
      world.removeRigidBody(c.body.get());
    }
    world.removeRigidBody(ground.get());
  }

  /// As the kit's guard: a step's motion that would carry the chassis through a wall is cut.
  void Guard(Car& c) {
    const btVector3 v = c.body->getLinearVelocity();
    const btVector3 motion = v * kDt;
    if (motion.length2() < 0.15f * 0.15f) return;
    btTransform from = c.body->getWorldTransform();
    from.setOrigin(from * guardCentre);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    GuardCallback cb(from.getOrigin(), to.getOrigin(), c.body.get());
    world.convexSweepTest(&guardBox, from, to, cb, 0.0f);
    if (!cb.hasHit()) return;
    const btVector3 n = cb.m_hitNormalWorld;
    const float into = v.dot(n);
    if (into >= 0 || std::fabs(n.dot(c.body->getWorldTransform().getBasis().getColumn(1))) > 0.7f) return;
    c.body->setLinearVelocity(v - n * (into - into * std::max(0.0f, cb.m_closestHitFraction - 0.05f)));
  }

  /// As the kit's anti-roll bars: the difference of an axle's spring compressions pushes
  /// its two wheels apart along the chassis' up.
  void AntiRoll(Car& c) {
    const float mass = 1.0f / c.body->getInvMass();
    const float rate = tuning.antiRoll * tuning.wheel.stiffness * mass, cap = mass * 9.81f * 0.5f;
    const btVector3 up = c.body->getWorldTransform().getBasis().getColumn(1);
    auto compression = [&](int w) {
      const btWheelInfo& i = c.vehicle->getWheelInfo(w);
      if (!i.m_raycastInfo.m_isInContact) return 0.0f;
      return std::max(0.0f, i.getSuspensionRestLength() + i.m_maxSuspensionTravelCm * 0.01f -
                                i.m_raycastInfo.m_suspensionLength);
    };
    auto push = [&](int w, const btVector3& f) {
      const btWheelInfo::RaycastInfo& r = c.vehicle->getWheelInfo(w).m_raycastInfo;
      c.body->applyForce(f, (r.m_isInContact ? r.m_contactPointWS : r.m_hardPointWS) - c.body->getCenterOfMassPosition());
    };
    for (int left : {0, 2}) {  // kWheels: left then right, front axle first
      const float f = std::clamp(rate * (compression(left) - compression(left + 1)), -cap, cap);
      push(left, up * f);
      push(left + 1, up * -f);
    }
  }

  void Step() {
    time += kDt;
    for (int i = 0; i < kCars; ++i) {
      Car& c = cars[i];
      float speed = c.body->getLinearVelocity().dot(c.body->getWorldTransform().getBasis().getColumn(2));
      kits::VehicleControls k = ControlsAt(i, time, speed);
      float s = std::max(0.0f, speed) / tuning.maxSpeed;
      float force = tuning.engineForce * k.throttle * std::max(0.0f, 1 - s * s);
      c.steer += std::clamp(k.steer - c.steer, -tuning.steerSpeed * kDt, tuning.steerSpeed * kDt);
      for (int w = 0; w < 4; ++w) {
        bool front = w < 2;
        c.vehicle->setSteeringValue(front ? c.steer * tuning.steerAngleLow * 0.0174533f : 0.0f, w);
        c.vehicle->applyEngineForce(front ? 0.0f : force / 2, w);
        c.vehicle->setBrake(0, w);
      }
      Guard(c);
      btVector3 v = c.body->getLinearVelocity();
      c.body->applyCentralForce(-v * v.length() * tuning.airDrag);
      AntiRoll(c);
    }
    world.stepSimulation(kDt, 0, kDt);
    for (int i = 0; i < kCars; ++i) {
      const btTransform& x = cars[i].body->getWorldTransform();
      poses[i] = {x.getOrigin(), x.getRotation()};
      for (int w = 0; w < 4; ++w) {
        cars[i].vehicle->updateWheelTransform(w, false);
        const btTransform& wx = cars[i].vehicle->getWheelTransformWS(w);
        wheels[i * 4 + w] = {wx.getOrigin(), wx.getRotation()};
      }
    }
  }
};

void BM_Engine(benchmark::State& state) {
  EngineSide w;
  for (auto _ : state) w.Step();
}
BENCHMARK(BM_Engine);

void BM_Bullet(benchmark::State& state) {
  BulletSide w;
  for (auto _ : state) w.Step();
  benchmark::DoNotOptimize(w.poses.data());
}
BENCHMARK(BM_Bullet);

void RatioLine() {
  EngineSide engine;
  BulletSide bullet;
  auto r = bench::MeasurePair([&] { engine.Step(); }, [&] { bullet.Step(); }, 2000, 9);
  float speed = 0, raw = 0;
  for (auto* c : engine.cars) speed += c->ForwardSpeed() / kCars;
  for (auto& c : bullet.cars)
    raw += c.body->getLinearVelocity().dot(c.body->getWorldTransform().getBasis().getColumn(2)) / kCars;
  std::printf("# %d cars: engine %.2f us, bullet %.2f us per step; mean forward speed %.1f and %.1f m/s\n", kCars,
              r.a * 1e6, r.b * 1e6, speed, raw);
  bench::PrintRatio("vehicle_vs_bullet", r.ratio(), "<=", 1.1);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RatioLine();
  return 0;
}
