/*
 * Checks when coroutines and delayed calls fire, by recording frame numbers in a component and
 * stepping the harness by hand. The Timed component offers routines that wait on scaled time, real
 * time, single frames or another routine, plus two methods called by name. A simulated second is
 * 60 frames, so expected events can be written exactly, such as "ping@30" for half a second.
 * Changes to the time scale, deactivation and destruction are then checked against that record.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

/// Runs a few routines and named delayed calls and records when they fire.
class Timed : public Component {
 public:
  std::vector<std::string> events;
  int ticks = 0;

  Coroutine Scaled() {
    // Counts game time, so it stands still while the time scale is 0.
    co_await WaitForSeconds(1.0f);
    events.push_back("scaled@" + std::to_string(Time::frameCount()));
  }
  Coroutine Realtime() {
    co_await WaitForSecondsRealtime(1.0f);
    events.push_back("realtime@" + std::to_string(Time::frameCount()));
  }
  // Records before it waits, so "frame0" appears during the starting call and each later entry
  // takes one more frame.
  Coroutine Frames() {
    for (int i = 0; i < 3; ++i) {
      events.push_back("frame" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Coroutine Inner() {
    co_await WaitForSeconds(0.5f);
    events.push_back("inner");
  }
  Coroutine Outer() {
    events.push_back("outer-start");
    // Runs the nested routine and continues when it ends, so "inner" always lands between the two
    // outer entries.
    co_await Inner();
    events.push_back("outer-end");
  }
  void Ping() { events.push_back("ping@" + std::to_string(Time::frameCount())); }
  void Tick() { ++ticks; }
};

// Invoke and its relatives find methods by string, so these two need registered names. The
// routines are started from C++ and need none.
void RegisterTimed() {
  RegisterComponent<Timed>("Timed").Method("Ping", &Timed::Ping).Method("Tick", &Timed::Tick);
}

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTimed();
    go = GameObject::Create("T");
    t = go->AddComponent<Timed>();
  }
  Harness h;
  GameObject* go = nullptr;
  Timed* t = nullptr;
};

// Real time reaches 1 s at frame 60. The scaled wait gets nothing from the 120 frames at scale 0,
// then needs 60 more, which gives 180.
TEST_F(Timing, ScaledWaitsStopUnderTimeScaleZeroButRealtimeWaitsDoNot) {
  t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Realtime());
  Time::SetTimeScale(0);
  h.RunSeconds(2.0);
  ASSERT_EQ(t->events.size(), 1u);
  EXPECT_EQ(t->events[0], "realtime@60");
  Time::SetTimeScale(1);
  h.RunSeconds(1.0);
  ASSERT_EQ(t->events.size(), 2u);
  EXPECT_EQ(t->events[1], "scaled@180");
}

TEST_F(Timing, RoutinesRunToTheirFirstWaitAtOnceAndNestedRoutinesAreAwaited) {
  t->StartCoroutine(t->Frames());
  EXPECT_EQ(t->events, (std::vector<std::string>{"frame0"}));
  h.Step(2);
  EXPECT_EQ(t->events, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
  t->events.clear();
  t->StartCoroutine(t->Outer());
  // 0.45 s is just short of Inner's 0.5 s wait. The next 0.1 s passes it, and both remaining
  // entries follow within that stretch.
  h.RunSeconds(0.45);
  EXPECT_EQ(t->events, (std::vector<std::string>{"outer-start"}));
  h.RunSeconds(0.1);
  EXPECT_EQ(t->events, (std::vector<std::string>{"outer-start", "inner", "outer-end"}));
}

TEST_F(Timing, DeactivatingStopsRoutinesButKeepsDelayedCalls) {
  t->StartCoroutine(t->Scaled());
  t->Invoke("Ping", 0.5f);
  h.Step();
  // From here only the named call is left. It fires at frame 30 on an inactive object, while the 1
  // s routine is dropped although the run goes well past its end.
  go->SetActive(false);
  h.RunSeconds(1.5);
  EXPECT_EQ(t->events, (std::vector<std::string>{"ping@30"}));
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST_F(Timing, StopOneRoutineOrAll) {
  CoroutineHandle a = t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Inner());
  t->StopCoroutine(a);
  // Longer than both waits, 0.5 s and 1 s, so a routine that wasn't stopped would have left an
  // entry.
  h.RunSeconds(1.2);
  EXPECT_EQ(t->events, (std::vector<std::string>{"inner"}));
  t->events.clear();
  t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Inner());
  t->StopAllCoroutines();
  h.RunSeconds(1.2);
  EXPECT_TRUE(t->events.empty());
}

TEST_F(Timing, InvokeRepeatingFollowsScaledTimeAndCancels) {
  t->InvokeRepeating("Tick", 0.1f, 0.1f);
  EXPECT_TRUE(t->IsInvoking("Tick"));
  // Calls fall at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five.
  h.RunSeconds(0.5);
  EXPECT_EQ(t->ticks, 5);
  Time::SetTimeScale(0);
  h.RunSeconds(1.0);
  EXPECT_EQ(t->ticks, 5);
  Time::SetTimeScale(1);
  t->CancelInvoke("Tick");
  h.RunSeconds(1.0);
  EXPECT_EQ(t->ticks, 5);
  EXPECT_FALSE(t->IsInvoking("Tick"));
}

TEST_F(Timing, InvokeOfAnUnknownMethodLogsAnError) {
  t->Invoke("Nope", 0);
  // The message names the type and the method, and it is logged during the Invoke call, without a
  // step.
  EXPECT_TRUE(h.LogContains("Trying to Invoke method: Timed.Nope couldn't be called."));
}

TEST_F(Timing, DestroyingTheOwnerEndsItsRoutinesAndCalls) {
  t->StartCoroutine(t->Scaled());
  t->Invoke("Ping", 0.5f);
  GameObject::Destroy(go);
  h.RunSeconds(2.0);  // would crash or record if anything survived its owner
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

// Fixed steps come 50 to a scaled second. A second at scale 0 adds none, and one at scale 0.5 adds
// 25, which brings the count to 75.
TEST_F(Timing, FixedStepsFollowScaledTime) {
  struct Counter : Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
  };
  auto* c = go->AddComponent<Counter>();
  h.RunSeconds(1.0);
  EXPECT_EQ(c->n, 50);
  Time::SetTimeScale(0);
  h.RunSeconds(1.0);
  EXPECT_EQ(c->n, 50);
  Time::SetTimeScale(0.5f);
  h.RunSeconds(1.0);
  EXPECT_EQ(c->n, 75);
}

}  // namespace
}  // namespace eng::test
