// The busiest shipped level played by its script, headless, through the whole engine
// (scene, UI, input, the mode's components, physics, tweens, animators, particles, audio
// mixing) against the same level's physics world alone, written directly on Bullet: the
// same boxes and triggers, the cars moved along the poses they took in the engine run and
// stepped at the same fixed step.
//
// Prints "ratio puzzle_realtime_factor VALUE target >= 2500" (simulated seconds per wall
// second of the engine run of level 20), and for level 20 and the busiest level the raw
// world's figure with the engine's share of it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "game/RegisterGame.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "game/parkingjam/LevelExpander.h"
#include "game/parkingjam/LevelSolver.h"
#include "kits/RegisterKits.h"

namespace {

void RegisterAll() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
}

/// The busiest shipped level that a fixed rhythm can play (no pedestrian): most cars, then
/// most obstacles, then the deepest.
int MostCrowdedLevel() {
  std::string error;
  auto levels = game::LoadLevelLayouts(error);
  int best = 1;
  std::tuple<size_t, size_t, int> most{0, 0, 0};
  for (const auto& l : levels) {
    if (l.granny) continue;
    std::tuple<size_t, size_t, int> busy{l.cars.size(), l.obstacles.size(), game::MeasureLevel(l).depth};
    if (busy > most) {
      most = busy;
      best = l.number;
    }
  }
  return best;
}

std::string ScriptPath(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.script", level);
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "parkingjam"), name);
}

struct Box {
  eng::Vec3 size, center;
  bool trigger = false;
  bool body = false;  // on a rigid body (a car or the pedestrian): moved along the recording
  eng::Vec3 position;
  eng::Quat rotation;
};

/// What the raw world replays: the level's boxes and, per frame, the poses of those on bodies.
struct Recording {
  std::vector<Box> boxes;
  std::vector<std::vector<std::pair<eng::Vec3, eng::Quat>>> frames;
  double simulatedSeconds = 0;
};

struct EngineRun {
  double simulatedSeconds = 0;
  bool ok = false;
};

/// Plays the level by its script in a fresh engine; records the physics boxes when asked.
/// The runs' data folder (a fresh one on /dev/shm where there is one).
std::string g_dataDir;

EngineRun PlayLevel(int level, Recording* record) {
  eng::HarnessOptions o;
  o.width = 720;
  o.height = 1280;
  o.scenes = {eng::SceneEntry{"ParkingJamMode", "ParkingJamMode.json", {}}};
  o.waitForWriter = false;  // saves reach the disk at the game's own pace, not in every frame
  o.dataDir = g_dataDir;    // on a memory file system: the disk's latency is no part of the play
  eng::Harness h(o);
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::SaveData::Instance->ParkingJamLevels = level;
  game::SaveData::Instance->ModesNum = 7;
  if (!h.LoadScene("ParkingJamMode")) return {};
  std::vector<eng::BoxCollider*> moving;
  int hook = -1;
  if (record) {
    h.Step();
    for (eng::BoxCollider* c : eng::GameObject::FindObjectsOfType<eng::BoxCollider>()) {
      Box b;
      b.size = c->size();
      b.center = c->center();
      b.trigger = c->isTrigger();
      b.body = c->GetComponent<eng::Rigidbody>() != nullptr;
      b.position = c->transform().position();
      b.rotation = c->transform().rotation();
      record->boxes.push_back(b);
      if (b.body) moving.push_back(c);
    }
    hook = h.engine().AddHook(eng::FramePhase::AfterLateUpdate, [&] {
      std::vector<std::pair<eng::Vec3, eng::Quat>> poses;
      for (eng::BoxCollider* c : moving) poses.emplace_back(c->transform().position(), c->transform().rotation());
      record->frames.push_back(std::move(poses));
    });
  }
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(ScriptPath(level));
  if (hook >= 0) h.engine().RemoveHook(hook);
  EngineRun run;
  run.ok = r.ok;
  if (!r.ok) std::fprintf(stderr, "%s\n", r.message.c_str());
  run.simulatedSeconds = eng::Time::realtimeSinceStartup();
  if (record) record->simulatedSeconds = run.simulatedSeconds;
  return run;
}

btTransform Pose(eng::Vec3 p, eng::Quat q) {
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

/// The level's physics world alone on Bullet, stepped through the recorded frames.
void RunRawWorld(const Recording& rec) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<btRigidBody*> moving;
  for (const Box& b : rec.boxes) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)));
    btTransform pose = Pose(b.position, b.rotation);
    if (b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setWorldTransform(pose);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      moving.push_back(body.get());
      bodies.push_back(std::move(body));
    } else {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(pose);
      if (b.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(o.get());
      statics.push_back(std::move(o));
    }
  }
  long touching = 0;
  for (const auto& frame : rec.frames) {
    for (size_t i = 0; i < frame.size() && i < moving.size(); ++i)
      moving[i]->setWorldTransform(Pose(frame[i].first, frame[i].second));
    world.stepSimulation(1.0f / 60.0f, 1, 0.02f);
    // Read the pairs as a game would (the engine turns them into enter / stay / exit calls).
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
  }
  benchmark::DoNotOptimize(touching);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

double Seconds(const std::function<void()>& fn) {
  auto a = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

}  // namespace

int main() {
  {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dataDir = (base / ("bench-parkingjam-" + std::to_string(::getpid()))).string();
    fs::create_directories(g_dataDir);
  }
  struct RemoveAtEnd {
    ~RemoveAtEnd() { std::filesystem::remove_all(g_dataDir); }
  } removeAtEnd;
  RegisterAll();
  eng::Debug::SetEchoToStderr(false);
  // Level 20 is the figure the game is held to; the busiest level is shown beside it.
  const int busiest = MostCrowdedLevel();
  double goalFactor = 0;
  for (int level : {20, busiest}) {
    Recording rec;
    EngineRun first = PlayLevel(level, &rec);
    if (!first.ok) {
      std::fprintf(stderr, "level %d: the script did not finish the level\n", level);
      return 1;
    }
    std::vector<double> engineFactor, rawFactor;
    for (int round = 0; round < 5; ++round) {
      double sim = 0;
      double t = Seconds([&] { sim = PlayLevel(level, nullptr).simulatedSeconds; });
      engineFactor.push_back(sim / t);
      double tr = Seconds([&] { RunRawWorld(rec); });
      rawFactor.push_back(rec.simulatedSeconds / tr);
    }
    double e = bench::Median(engineFactor), r = bench::Median(rawFactor);
    std::printf("# level %d%s: %zu physics boxes, %.1f simulated seconds; engine %.0fx real time, raw physics "
                "world %.0fx, engine at %.2f of it\n",
                level, level == busiest ? " (the busiest)" : "", rec.boxes.size(), rec.simulatedSeconds, e, r, e / r);
    if (level == 20) goalFactor = e;
  }
  bench::PrintRatio("puzzle_realtime_factor", goalFactor, ">=", 2500);
  return 0;
}
