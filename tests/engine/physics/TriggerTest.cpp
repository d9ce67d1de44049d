// Trigger and contact callbacks: once per pair and phase, on both sides, after the step,
// and safe while handlers destroy, disable or deactivate things.
#include "PhysicsFixture.h"

#include "engine/physics/Layers.h"

namespace eng::test {
namespace {

/// Moves its object by transform each frame (as scripts and tweens do).
class Mover : public Component {
 public:
  // Only the transform is written, never the body, so a body on the same object has to follow its
  // transform. The distance depends on time, not frame count: 5 m/s for 2.5 s is 12.5 m, from z =
  // -5 to 7.5.
  void Update() override { transform().SetPosition(transform().position() + velocity * Time::deltaTime()); }
  Vec3 velocity;
};

// Drops repeats of the entry just before, so the number of stays doesn't matter but the order
// does: Enter, Stay, Stay, Exit becomes Enter, Stay, Exit. Only neighbours are compared, so a
// second entry after an exit would still show up. An empty log gives an empty list.
std::vector<std::string> Phases(const ContactProbe& p) {
  std::vector<std::string> out;
  for (const auto& l : p.log)
    if (out.empty() || out.back() != l) out.push_back(l);
  return out;
}

class Triggers : public PhysicsTest {};

TEST_F(Triggers, ABodyPassingThroughGetsOneEnterStaysAndOneExitOnBothSides) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneProbe = zone->AddComponent<ContactProbe>();
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({-4, 0, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Body(ball, false, false)->SetVelocity({4, 0, 0});
  auto* ballProbe = ball->AddComponent<ContactProbe>();
  // At 4 m/s the ball covers 12 m in 3 s, from x = -4 to about 8, so it has left the zone well
  // before the log is read.
  h.RunSeconds(3);

  EXPECT_GT(ball->transform().position().x, 4.0f) << "the trigger stops nothing";
  for (ContactProbe* p : {zoneProbe, ballProbe}) {
    // Each side logs the name of the object it met, so the expected strings differ between the two
    // probes.
    const std::string other = p == zoneProbe ? "Ball" : "Zone";
    EXPECT_EQ(Phases(*p), (std::vector<std::string>{"TriggerEnter:" + other, "TriggerStay:" + other,
                                                     "TriggerExit:" + other}));
    // Inside for (2 + 0.5) / 4 s = 0.625 s, about 31 steps of 0.02 s.
    EXPECT_NEAR(p->Count("TriggerStay"), 30, 2);
    // Overlapping a trigger must not also be reported as a solid contact.
    EXPECT_EQ(p->Count("CollisionEnter"), 0);
  }
}

TEST_F(Triggers, AKinematicBodyMovedByItsTransformTriggersToo) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneProbe = zone->AddComponent<ContactProbe>();
  GameObject* car = Box("Car", {0, 0, -5});
  Body(car, true);
  car->AddComponent<Mover>()->velocity = {0, 0, 5};
  // The car is 1 m long, so it overlaps the 2 m zone from z = -1.5 to 1.5. That is 3 m at 5 m/s,
  // or 0.6 s: about 30 steps of 0.02 s, comfortably above the 10 stays asked for below.
  h.RunSeconds(2.5);
  EXPECT_NEAR(car->transform().position().z, 7.5f, 0.1f) << "a kinematic body goes where its transform goes";
  EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 1);
  EXPECT_EQ(zoneProbe->Count("TriggerExit"), 1);
  EXPECT_GT(zoneProbe->Count("TriggerStay"), 10);
}

TEST_F(Triggers, AStaticColliderMovedByScriptEntersAKinematicTrigger) {
  // Neither side is dynamic: a kinematic trigger still sees static colliders.
  GameObject* lane = Box("Lane", {0, 0, 0}, {2, 2, 2}, true);
  Body(lane, true);
  auto* probe = lane->AddComponent<ContactProbe>();
  GameObject* wall = Box("Wall", {0, 0, 10});
  // The wall starts far outside, so any entry counted here would be a false one. It also gives the
  // later counts a clean start from zero.
  Steps(3);
  EXPECT_EQ(probe->Count("TriggerEnter"), 0);
  // At z = 1 the wall spans 0.5 to 1.5 and the lane reaches to 1, so they overlap by half a metre.
  // The wall has no body; the kinematic body on the lane is what makes this pair count.
  wall->transform().SetPosition({0, 0, 1});
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerEnter"), 1);
  wall->transform().SetPosition({0, 0, 10});
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerExit"), 1);
}

TEST_F(Triggers, CallbacksReachTheColliderObjectAndItsParentBody) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneProbe = zone->AddComponent<ContactProbe>();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 0, -4});
  Body(car, true);
  auto* carProbe = car->AddComponent<ContactProbe>();
  GameObject* hull = Box("Hull", {0, 0, -4}, {1, 1, 1});
  // The hull gets no body of its own and moves with the car, whose body it now belongs to. That is
  // why both the hull's probe and the car's probe are expected to hear of the same entry.
  hull->transform().SetParent(&car->transform());
  auto* hullProbe = hull->AddComponent<ContactProbe>();
  car->AddComponent<Mover>()->velocity = {0, 0, 4};
  // The car goes from z = -4 to about 0.8 in this time. The hull's front reaches the zone at z =
  // -1 after roughly 0.6 s and is still inside at the end, so only entries are counted.
  h.RunSeconds(1.2);
  EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 1);
  // The zone is told of the collider's object, not of the object that carries the body, so the
  // name is Hull and not Car.
  EXPECT_EQ(zoneProbe->log.front(), "TriggerEnter:Hull") << "the other collider is handed over";
  EXPECT_EQ(hullProbe->Count("TriggerEnter"), 1);
  EXPECT_EQ(carProbe->Count("TriggerEnter"), 1) << "the body's object hears of its parts";
  EXPECT_EQ(carProbe->log.front(), "TriggerEnter:Zone");
}

TEST_F(Triggers, DisabledComponentsAndInactiveObjectsGetNothing) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  // Two probes share one object and only this one is disabled, which shows that callbacks are
  // filtered per component and not per object.
  auto* quiet = zone->AddComponent<ContactProbe>();
  quiet->SetEnabled(false);
  auto* loud = zone->AddComponent<ContactProbe>();
  GameObject* ball = Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(ball, false, false);
  Steps(3);
  EXPECT_TRUE(quiet->log.empty());
  EXPECT_EQ(loud->Count("TriggerEnter"), 1);
  EXPECT_GE(loud->Count("TriggerStay"), 1);
}

// Something leaves a trigger without moving out: the trigger hears one exit at once, and the
// leaving side hears it too only if its object is still active.
struct LeaveCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique and
  // use only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything; all they act on
  // is the ball passed in.
  void (*leave)(GameObject* ball);
  bool ballHearsExit;
};

class LeavingWhileInside : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingWhileInside, FiresOneExit) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneProbe = zone->AddComponent<ContactProbe>();
  GameObject* ball = Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(ball, false, false);
  auto* ballProbe = ball->AddComponent<ContactProbe>();
  Steps(3);
  // Without a first entry, the exit counts below would say nothing about leaving.
  ASSERT_EQ(zoneProbe->Count("TriggerEnter"), 1);
  // Read before the ball leaves, because in the DestroyObject case the probe is destroyed with it.
  int ballExitsBefore = ballProbe->Count("TriggerExit");
  GetParam().leave(ball);
  h.Step();  // the end of the frame carries out destroys
  Steps(2);
  EXPECT_EQ(zoneProbe->Count("TriggerExit"), 1);
  EXPECT_EQ(zoneProbe->log.back(), "TriggerExit:Ball");
  // The exit was already counted once; these further steps would bring out a late duplicate, or a
  // new entry if the pair were found again.
  Steps(5);
  EXPECT_EQ(zoneProbe->Count("TriggerExit"), 1) << "no second exit later";
  EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 1);
  // The ball's probe is read only in the cases where its object survives. After DestroyObject the
  // pointer no longer refers to a live component.
  if (GetParam().ballHearsExit) {
    EXPECT_EQ(ballProbe->Count("TriggerExit"), ballExitsBefore + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingWhileInside,
    ::testing::Values(
        LeaveCase{"DisableCollider", [](GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        LeaveCase{"DeactivateObject", [](GameObject* b) { b->SetActive(false); }, false},
        LeaveCase{"DestroyObject", [](GameObject* b) { GameObject::Destroy(b); }, false},
        LeaveCase{"DestroyCollider", [](GameObject* b) { GameObject::Destroy(b->GetComponent<BoxCollider>()); }, true},
        // Without its body the ball is a static collider: two statics never meet.
        LeaveCase{"DestroyBody", [](GameObject* b) { GameObject::Destroy(b->GetComponent<Rigidbody>()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, TheZoneGoingAwayEndsThePairForTheBodyInside) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* ball = Box("Ball", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body(ball, false, false);
  auto* ballProbe = ball->AddComponent<ContactProbe>();
  Steps(2);
  zone->SetActive(false);
  // No step runs between the switch-off and this check, so the exit has to be delivered from
  // within SetActive itself.
  EXPECT_EQ(ballProbe->Count("TriggerExit"), 1);
  zone->SetActive(true);
  Steps(2);
  // The log is never cleared: one entry from the start plus one after the zone came back makes 2.
  EXPECT_EQ(ballProbe->Count("TriggerEnter"), 2) << "coming back inside is a new entry";
}

/// Destroys or switches off what it meets, as pickups and hazards do.
class Eater : public Component {
 public:
  // Counts first, then removes the other object (modes 0 and 1) or its own (2 and 3). Destroy
  // waits for the end of the frame, while SetActive(false) works at once, so the two kinds leave
  // different states behind for the remaining callbacks. Every mode also creates a collider, so
  // the set of colliders grows while callbacks are being delivered.
  void OnTriggerEnter(Collider& other) override {
    ++*enters;
    if (mode == 0) GameObject::Destroy(&other.gameObject());
    if (mode == 1) other.gameObject().SetActive(false);
    if (mode == 2) GameObject::Destroy(&gameObject());
    if (mode == 3) gameObject().SetActive(false);
    GameObject::Create("Spawned")->AddComponent<BoxCollider>();
  }
  int mode = 0;
  // Must be set before the first step, since the handler doesn't check it for null.
  int* enters = nullptr;  // outlives the eater, which may destroy itself
};

TEST_F(Triggers, HandlersMayDestroyOrDeactivateDuringCallbacks) {
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    // All four modes share one world. Zones 10 m apart and 2 m wide keep the balls of one mode out
    // of the zones of the others.
    GameObject* zone = Box("Zone", {mode * 10.0f, 0, 0}, {2, 2, 2}, true);
    auto* eater = zone->AddComponent<Eater>();
    eater->mode = mode;
    int enters = 0;
    eater->enters = &enters;
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    std::vector<ContactProbe*> probes;
    for (int i = 0; i < 3; ++i) {
      // The balls sit at -0.5, 0 and 0.5 from the zone's centre. At 0.3 m wide they are all inside
      // it and leave gaps of 0.2 m, so they don't touch one another.
      GameObject* b = Box("Ball" + std::to_string(i), {mode * 10.0f + (i - 1) * 0.5f, 0, 0}, {0.3f, 0.3f, 0.3f});
      Body(b, false, false);
      probes.push_back(b->AddComponent<ContactProbe>());
    }
    Ref<ContactProbe> zoneRef(zoneProbe);
    Steps(3);
    // Here the balls are destroyed, so their probes must not be read; only the zone's probe and
    // the counter are.
    if (mode == 0) {
      EXPECT_EQ(enters, 3) << "every ball was met, each one destroyed";
      EXPECT_EQ(zoneProbe->Count("TriggerExit"), 3) << "destroyed balls leave once";
    }
    if (mode == 1) {
      EXPECT_EQ(enters, 3);
      EXPECT_EQ(zoneProbe->Count("TriggerExit"), 3);
      for (ContactProbe* p : probes) {
        EXPECT_EQ(p->Count("TriggerStay"), 0) << "a switched-off ball hears nothing more";
        EXPECT_EQ(p->Count("TriggerExit"), 0);
      }
    }
    if (mode >= 2) {
      // In mode 2 the zone still exists until the frame ends, yet its handler is not called for
      // the second and third ball once it has been marked for destruction.
      EXPECT_EQ(enters, 1) << "a zone that is gone meets nothing more";
      for (ContactProbe* p : probes) {
        // Destroyed at the end of the frame, the zone was met by every ball first; switched
        // off at once, it may be gone before a ball heard of it: then it never hears it leave.
        if (mode == 2) {
          EXPECT_EQ(p->Count("TriggerEnter"), 1);
        }
        // Either 1 and 1 for a ball that heard the entry, or 0 and 0 for one that didn't.
        EXPECT_EQ(p->Count("TriggerExit"), p->Count("TriggerEnter"));
      }
    }
  }
}

TEST_F(Triggers, EverySideHearsAnExitOnlyAfterItsEntry) {
  // The zone switches off each ball's collider on entry. Whichever side hears of the entry
  // first, nobody is told of an exit it never entered.
  struct Switcher : Component {
    // Ends the pair in the middle of its own entry callbacks, which is why the zone is expected to
    // count no stays at all.
    void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
  };
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 2, 2}, true);
  zone->AddComponent<Switcher>();
  auto* zoneProbe = zone->AddComponent<ContactProbe>();
  std::vector<ContactProbe*> balls;
  for (int i = 0; i < 4; ++i) {
    // Centres at x = -1.5, -0.5, 0.5 and 1.5; the outermost edge is at 1.65, inside the zone's
    // half width of 2, so all four enter in the same step.
    GameObject* b = Box("Ball" + std::to_string(i), {i - 1.5f, 0, 0}, {0.3f, 0.3f, 0.3f});
    Body(b, false, false);
    balls.push_back(b->AddComponent<ContactProbe>());
  }
  Steps(4);
  EXPECT_EQ(zoneProbe->Count("TriggerEnter"), 4);
  EXPECT_EQ(zoneProbe->Count("TriggerExit"), 4);
  EXPECT_EQ(zoneProbe->Count("TriggerStay"), 0);
  for (ContactProbe* b : balls) EXPECT_EQ(b->Count("TriggerEnter"), b->Count("TriggerExit")) << b->gameObject().name();
}

TEST_F(Triggers, ASolidContactReportsTheOtherObjectNormalAndImpactSpeed) {
  // Centred at y = -0.5 and 1 m high, so its top is at y = 0. The 1 m crate therefore rests at y =
  // 0.5, having fallen 2.5 m from y = 3.
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  GameObject* crate = Box("Crate", {0, 3, 0});
  Body(crate);
  struct Seen : Component {
    void OnCollisionEnter(const Collision& c) override {
      ++enters;
      other = c.gameObject().name();
      otherIsCollider = &c.collider() == c.gameObject().GetComponent<Collider>();
      // The first contact may only be read when there is one; otherwise the normal keeps its
      // default and the check on it fails.
      if (c.contactCount() > 0) normal = c.GetContact(0).normal;
      contacts = c.contactCount();
      relative = c.relativeVelocity();
      thisOne = &c.thisCollider();
    }
    void OnCollisionExit(const Collision&) override { ++exits; }
    int enters = 0, exits = 0, contacts = 0;
    std::string other;
    bool otherIsCollider = false;
    Vec3 normal, relative;
    Collider* thisOne = nullptr;
  };
  auto* seen = crate->AddComponent<Seen>();
  // The fall takes about 0.7 s. The remaining 0.8 s is about 40 steps at rest, enough for more
  // than 10 stays and for any flicker to show as extra entries or exits.
  h.RunSeconds(1.5);
  EXPECT_EQ(seen->enters, 1);
  EXPECT_EQ(seen->other, "Ground");
  EXPECT_TRUE(seen->otherIsCollider);
  EXPECT_EQ(seen->thisOne, crate->GetComponent<Collider>());
  EXPECT_GE(seen->contacts, 1);
  EXPECT_NEAR(seen->normal.y, 1.0f, 1e-3f) << "the normal points from the ground to the crate";
  // Fallen 2.5 m: about sqrt(2 g h) = 7 m/s, the ground rising towards the crate.
  EXPECT_NEAR(seen->relative.y, 7.0f, 0.5f);
  EXPECT_EQ(groundProbe->Count("CollisionEnter"), 1);
  EXPECT_GT(groundProbe->Count("CollisionStay"), 10) << "resting contact stays, without flicker";
  EXPECT_EQ(groundProbe->Count("CollisionExit"), 0);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);

  // A jump of the transform breaks the contact without the bodies ever moving apart, and it must
  // still give one exit on each side.
  crate->transform().SetPosition({0, 5, 0});  // lifted by a script
  Steps(2);
  EXPECT_EQ(seen->exits, 1);
  EXPECT_EQ(groundProbe->Count("CollisionExit"), 1);
}

TEST_F(Triggers, SolidContactsNeedADynamicBody) {
  // Two kinematic bodies pass through each other quietly; a dynamic one is stopped and reports.
  GameObject* a = Box("A", {0, 0, 0});
  Body(a, true);
  auto* aProbe = a->AddComponent<ContactProbe>();
  GameObject* b = Box("B", {0, 0, -3});
  Body(b, true);
  b->AddComponent<Mover>()->velocity = {0, 0, 3};
  // B covers 6 m, from z = -3 to about 3, straight through A at the origin. If A had stopped it,
  // it would be near z = -1.
  h.RunSeconds(2);
  EXPECT_TRUE(aProbe->log.empty());
  EXPECT_GT(b->transform().position().z, 2.5f);

  // Placed at x = 5, clear of A and B, so the second half of the test meets only the new wall.
  GameObject* c = Box("C", {5, 0, -3});
  Body(c, false, false)->SetVelocity({0, 0, 3});
  GameObject* wall = Box("Wall", {5, 0, 0});
  Body(wall, true);
  auto* wallProbe = wall->AddComponent<ContactProbe>();
  h.RunSeconds(2);
  EXPECT_EQ(wallProbe->Count("CollisionEnter"), 1);
  // Two 1 m boxes touch when their centres are 1 m apart, so C stops near z = -1; the limit leaves
  // 0.1 m of tolerance.
  EXPECT_LT(c->transform().position().z, -0.9f) << "the kinematic wall does not give way";
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(Triggers, LayersToldToIgnoreEachOtherNeitherTouchNorReport) {
  constexpr int kGhosts = 9;
  GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  GameObject* ghost = Box("Ghost", {0, 0.5f, 0});
  ghost->SetLayer(kGhosts);
  Body(ghost);
  Steps(10);
  EXPECT_EQ(groundProbe->Count("CollisionEnter"), 1);
  EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.02f);
  // Set while the two are already touching, so the running contact has to end with an exit, not
  // merely fail to start.
  Physics::IgnoreLayerCollision(kGhosts, LayerMask::kDefault);
  // Asked with the layers swapped: the rule holds in both directions.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::kDefault, kGhosts));
  // One second of free fall is about 4.9 m, so the ghost ends near y = -4.4, well below the limit.
  h.RunSeconds(1);
  EXPECT_EQ(groundProbe->Count("CollisionExit"), 1);
  EXPECT_LT(ghost->transform().position().y, -2.0f) << "it falls through the ground";
}

TEST_F(Triggers, UnloadingASceneEndsItsPairsQuietly) {
  h.AddScene("Old", [](Scene& s) {
    GameObject* zone = GameObject::CreateIn(&s, "Zone");
    auto* c = zone->AddComponent<BoxCollider>();
    c->SetSize({4, 4, 4});
    c->SetIsTrigger(true);
    zone->AddComponent<ContactProbe>();
    return true;
  });
  h.AddScene("New", [](Scene& s) {
    GameObject* zone = GameObject::CreateIn(&s, "NewZone");
    zone->transform().SetPosition({0, 0, 10});
    auto* c = zone->AddComponent<BoxCollider>();
    c->SetSize({4, 4, 4});
    c->SetIsTrigger(true);
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Old"));
  GameObject* player = Box("Player", {0, 0, 0});
  // The zones in both scenes have no body, and two static colliders never meet, so the player must
  // bring one.
  Body(player, true);
  // Keeps the player and its probe alive across the scene change; otherwise the probe could not be
  // read afterwards.
  GameObject::DontDestroyOnLoad(player);
  auto* probe = player->AddComponent<ContactProbe>();
  Steps(2);
  ASSERT_EQ(probe->Count("TriggerEnter"), 1);
  SceneManager::LoadScene("New");
  Steps(2);
  EXPECT_EQ(probe->Count("TriggerExit"), 0) << "nothing is heard from a scene that is gone";
  player->transform().SetPosition({0, 0, 10});
  Steps(2);
  EXPECT_EQ(probe->log.back(), "TriggerStay:NewZone") << "the next scene's zones work as usual";
  // One entry for Zone in the old scene and one for NewZone, with no exit between them.
  EXPECT_EQ(probe->Count("TriggerEnter"), 2);
}

}  // namespace
}  // namespace eng::test
