/*
 * Drives tweens frame by frame through a Harness and checks the values they write, their
 * completion callbacks and how many stay active. The fixture loads one scene with three children
 * under an offset parent; tests start tweens on them, step frames and read the transforms back.
 * The expected numbers rest on 60 frames a second, so 30 steps are half a second. Sections within
 * a test share objects, counters and time scale, so a later one starts from what an earlier one
 * left. The ease curves are checked as plain functions, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"

namespace eng::test {
namespace {

struct Registered {
  Registered() { RegisterEngineTypes(); }
};

class Tweening : public ::testing::Test {
 protected:
  void SetUp() override {
    h.AddScene("Yard", [](Scene& s) {
      GameObject* parent = GameObject::CreateIn(&s, "Parent");
      // The offset tells world from local targets: world x = 1 is local x = -9 for a child.
      parent->transform().SetPosition({10, 0, 0});
      for (const char* name : {"A", "B", "C"}) {
        GameObject* go = GameObject::CreateIn(&s, name);
        go->transform().SetParent(&parent->transform(), false);
      }
      return true;
    });
    ASSERT_TRUE(h.LoadScene("Yard"));
  }
  Transform& T(const std::string& name) { return h.Find("Parent/" + name)->transform(); }

  // Members are built in this order, so the engine types are registered before the harness exists.
  Registered registered_;
  Harness h;
};

TEST_F(Tweening, ScaleShakeEndsExactlyAtTheOriginalScale) {
  Transform& arm = T("A");
  const Vec3 original{1, 2, 1};
  arm.SetLocalScale(original);
  int completed = 0;
  Tweens::ShakeScale(arm, 0.6f, 0.75f, 10, 30, true).OnComplete([&] { ++completed; });
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    // Keeps the peak over the frames, as a shake may pass through its rest scale on any single
    // one.
    widest = std::max(widest, (arm.localScale() - original).Magnitude());
  }
  EXPECT_GT(widest, 0.1f) << "the shake moves the scale";
  h.Step(10);
  EXPECT_EQ(arm.localScale(), original);
  EXPECT_EQ(completed, 1);

  // A second shake started while one runs does not take the shaken scale as its rest.
  Tweens::ShakeScale(arm, 0.5f, 0.5f, 10, 20, true).OnComplete([&] { ++completed; });
  h.Step(12);
  // If the scale happened to be at rest here, the next shake would prove nothing about which rest
  // scale it takes.
  ASSERT_NE(arm.localScale(), original);
  Tweens::ShakeScale(arm, 0.5f, 0.5f, 10, 20, true);
  // No step lies between, so starting the new shake is what completes the old one, 12 frames into
  // its 30.
  EXPECT_EQ(completed, 2) << "the interrupted shake completes";
  h.Step(40);
  EXPECT_EQ(arm.localScale(), original);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, LocalRotationTakesTheShorterTurnUnlessAskedToGoAllTheWay) {
  struct Case {
    float from, to;
    RotateMode mode;
    float expectedTurn;
  };
  const Case cases[] = {
      {350, 10, RotateMode::Fast, 20},
      {10, 350, RotateMode::Fast, -20},
      {0, 270, RotateMode::Fast, -90},
      {0, 720, RotateMode::FastBeyond360, 720},
  };
  for (const Case& c : cases) {
    Transform& car = T("A");
    car.SetLocalEulerAngles({0, c.from, 0});
    Tweens::LocalRotate(car, {0, c.to, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
    float turned = 0, prev = c.from, mid = 0;
    for (int i = 1; i <= 61; ++i) {
      h.Step();
      float yaw = car.localEulerAngles().y;
      // Summing the change of each frame counts whole turns, which comparing start and end would
      // lose: 720 degrees over 60 frames is 12 a frame.
      turned += DeltaAngle(prev, yaw);
      prev = yaw;
      if (i == 30) mid = yaw;
    }
    EXPECT_NEAR(turned, c.expectedTurn, 0.05f) << c.from << " -> " << c.to;
    EXPECT_NEAR(DeltaAngle(c.from + c.expectedTurn / 2, mid), 0, 0.5f) << "half-way at half time";
    EXPECT_NEAR(DeltaAngle(car.localEulerAngles().y, c.to), 0, 0.01f);
  }
}

TEST_F(Tweening, CompletionRunsOnceAndNeverForKilledTweensOrDestroyedObjects) {
  int a = 0, b = 0, c = 0;
  Tweens::LocalMove(T("A"), {0, 0, 5}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++a; });
  Tween killed = Tweens::LocalMove(T("B"), {0, 0, 5}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { ++b; });
  Tweens::LocalMove(T("C"), {0, 0, 5}, 0.25f).OnComplete([&] { ++c; });
  // Six frames are 0.1 s of 0.25 s, so the moves are caught mid-way, B at about z = 2.
  h.Step(6);
  killed.Kill();
  float stoppedAt = T("B").localPosition().z;
  GameObject::Destroy(h.Find("Parent/C"));
  h.Step(60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(T("A").localPosition(), (Vec3{0, 0, 5}));
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FLOAT_EQ(T("B").localPosition().z, stoppedAt) << "a killed tween leaves the value where it was";
  EXPECT_GT(stoppedAt, 0.5f);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // Killing with completion jumps to the end and completes once; a later kill does nothing.
  Tween jump = Tweens::LocalMove(T("B"), {0, 0, -1}, 5).OnComplete([&] { ++b; });
  h.Step();
  jump.Kill(true);
  jump.Kill(true);
  jump.Complete();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(T("B").localPosition(), (Vec3{0, 0, -1}));

  // A route of legs, each started from the previous leg's completion, reaches its end.
  std::vector<Vec3> legs{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  int leg = 0;
  // Captures the locals, itself included, by reference, so the chain must end before the test
  // returns: three legs of 6 frames fit in the 30 stepped below.
  std::function<void()> next = [&] {
    if (leg == static_cast<int>(legs.size())) return;
    Tweens::Move(T("A"), legs[leg++], 0.1f).SetEase(Ease::Linear).OnComplete(next);
  };
  next();
  h.Step(30);
  EXPECT_EQ(leg, 3);
  EXPECT_NEAR(Vec3::Distance(T("A").position(), legs.back()), 0, 1e-5f);
}

TEST_F(Tweening, MovesInWorldOrLocalSpaceInScaledTimeUnlessAskedForRealTime) {
  Tweens::Move(T("A"), {1, 0, 0}, 0.5f);
  Tweens::LocalMove(T("B"), {1, 0, 0}, 0.5f);
  h.Step(31);
  EXPECT_NEAR(T("A").localPosition().x, -9, 1e-4f) << "world target under a parent at x = 10";
  EXPECT_NEAR(T("B").position().x, 11, 1e-4f);

  // The time scale is global; the sections after this one need it back at 1.
  Time::SetTimeScale(0);
  Tween scaled = Tweens::LocalMove(T("A"), {0, 3, 0}, 0.5f);
  Tweens::LocalMove(T("B"), {0, 3, 0}, 0.5f).SetUnscaledTime();
  h.Step(31);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_FLOAT_EQ(T("A").localPosition().y, 0) << "paused time holds scaled tweens";
  EXPECT_FLOAT_EQ(T("B").localPosition().y, 3);
  Time::SetTimeScale(1);
  h.Step(31);
  EXPECT_FLOAT_EQ(T("A").localPosition().y, 3);

  // Any value through a getter and a setter, owned by an object.
  float alpha = 1;
  Tweens::To<float>(&T("C"), [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.5f).SetEase(Ease::Linear);
  // A quarter of a second into half a second: alpha is half-way from 1 to 0.
  h.Step(15);
  EXPECT_NEAR(alpha, 0.5f, 0.02f);
  GameObject::Destroy(h.Find("Parent/C"));
  h.Step();  // destroyed at the end of this frame
  float left = alpha;
  h.Step(30);
  EXPECT_EQ(alpha, left) << "the owner is gone, so the tween stopped";
  EXPECT_GT(alpha, 0.4f);

  // Delays and eases: OutQuad is ahead of linear half-way; nothing moves before the delay.
  T("A").SetLocalPosition({});
  T("B").SetLocalPosition({});
  Tweens::LocalMove(T("A"), {0, 0, 1}, 1).SetEase(Ease::OutQuad).SetDelay(0.5f);
  Tweens::LocalMove(T("B"), {0, 0, 1}, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  // 29 frames are just short of the 0.5 s delay. After 31 more, 1 s has passed, so each move is
  // half-way: linear gives 0.5, OutQuad 1 - 0.5 * 0.5 = 0.75.
  h.Step(29);
  EXPECT_EQ(T("A").localPosition().z, 0);
  h.Step(31);
  EXPECT_NEAR(T("B").localPosition().z, 0.5f, 0.02f);
  EXPECT_NEAR(T("A").localPosition().z, 0.75f, 0.02f);
}

TEST(Eases, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a new ease is covered only if it lies between these two.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5f) << e;
    EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5f) << e;
  }
  // The in-out curves are symmetric about their middle.
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutExpo,
                 Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-4f) << static_cast<int>(e);
  EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f) << "back overshoots";
}

}  // namespace
}  // namespace eng::test
