// Coin icons fly from a screen point or are thrown from the pop position; every arrival ticks.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kits/collect/CollectAnimation.h"

namespace kits::test {
namespace {

using eng::GameObject;

/// Counts the display's ticks the way a coin counter listens to them.
class TickCounter : public eng::Component {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
};

class Collect : public ::testing::Test {
 protected:
  // The types are registered before the scene is built because the arrival event below finds its
  // target by the names "TickCounter" and "Tick". The scene function runs at LoadScene, not at
  // AddScene, and that is when kit and counter are filled in.
  Collect() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    eng::RegisterComponent<TickCounter>("TickCounter").Method("Tick", &TickCounter::Tick);
    h.AddScene("Hud", [this](eng::Scene& s) {
      GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
      canvas->AddComponent<eng::Canvas>();
      GameObject* fx = UiChild(canvas, "CoinFlight");
      fx->GetComponent<eng::RectTransform>()->Stretch();
      kit = fx->AddComponent<CollectAnimation>();
      GameObject* coins = UiChild(canvas, "Coins");
      auto* rt = coins->GetComponent<eng::RectTransform>();
      rt->SetAnchors({1, 1}, {1, 1});
      rt->anchoredPosition = {-100, -40};
      kit->display = coins;
      counter = coins->AddComponent<TickCounter>();
      GameObject* pop = UiChild(canvas, "Pop");
      kit->popPosition = pop;
      // Wired by component and method name, as a second route beside the C++ listener that a test
      // may add.
      eng::PersistentCall call;
      call.target = coins;
      call.component = "TickCounter";
      call.method = "Tick";
      kit->onItemArrived.calls.push_back(call);
      return true;
    });
    // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(h.LoadScene("Hud"));
    h.Step();
  }
  // Creates the child in its parent's scene and gives it a RectTransform, so callers may use
  // GetComponent on the result without a null check.
  GameObject* UiChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::CreateIn(parent->scene(), name);
    go->transform().SetParent(&parent->transform(), false);
    go->AddComponent<eng::RectTransform>();
    return go;
  }

  eng::Harness h;
  // Both point at components owned by the scene's objects and are null until the scene has loaded.
  CollectAnimation* kit = nullptr;
  TickCounter* counter = nullptr;
};

TEST_F(Collect, CollectedCoinsFlyFromTheirPointAndTickTheDisplayOncePerIcon) {
  std::vector<int> arrivals;
  kit->AddArrivalListener([&](int n) { arrivals.push_back(n); });
  kit->Collect(3, {200, 150});
  // The icons count as in flight as soon as Collect returns, before a frame has run.
  EXPECT_EQ(kit->inFlight(), 3);
  h.Step();
  // The icons start around the pickup's point.
  for (auto& t : kit->gameObject().transform().children()) {
    // The icons are the children of the kit's own object. Each must start within spread of (200,
    // 150), with 1 unit of slack.
    auto p = t->gameObject().GetComponent<eng::RectTransform>()->screenRect()->center();
    EXPECT_LT(eng::Vec2::Distance(p, {200, 150}), kit->spread + 1) << "starts near the pickup";
  }
  h.RunSeconds(0.5);
  EXPECT_LT(kit->arrived(), 3) << "a flight takes its time";
  ASSERT_TRUE(h.RunUntil([&] { return kit->inFlight() == 0; }, 120));
  EXPECT_EQ(kit->arrived(), 3);
  EXPECT_EQ(counter->ticks, 3);
  // The listener receives the running total, 1 then 2 then 3, not a 1 for each icon.
  EXPECT_EQ(arrivals, (std::vector<int>{1, 2, 3}));
  // The display bumps as coins land, then settles back to its own size.
  h.Step(20);
  // Compared exactly, so repeated bumps must not leave the display slightly larger or smaller.
  EXPECT_EQ(kit->display->transform().localScale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(Collect, ThrownItemsComeFromThePopPositionAndArriveWhileTheGameIsPaused) {
  // With the scale at 0, scaled time stands still, so the icons arrive only if their flight uses
  // unscaled time. The scale is global and is put back to 1 below.
  eng::Time::SetTimeScale(0);  // a reward panel pauses the game
  kit->Throw(5);
  h.Step();
  EXPECT_EQ(kit->launched(), 5);
  ASSERT_TRUE(h.RunUntil([&] { return kit->arrived() == 5; }, 180));
  EXPECT_EQ(counter->ticks, 5);
  eng::Time::SetTimeScale(1);
  // Nothing for nothing; a huge request flies a capped batch.
  kit->Collect(0, {10, 10});
  kit->Throw(-2);
  EXPECT_EQ(kit->inFlight(), 0);
  kit->Collect(1000, {10, 10});
  // The kit was empty just before, so the count is this batch alone: 1000 asked for, maxIcons
  // flown.
  EXPECT_EQ(kit->inFlight(), kit->maxIcons);
}

TEST_F(Collect, AKitWithoutADisplayOrPopPositionSaysSoOnceAndShowsNothing) {
  kit->display = nullptr;
  kit->Collect(2, {100, 100});
  EXPECT_EQ(kit->inFlight(), 0);
  // One message for a request of two icons, not one per icon.
  EXPECT_EQ(h.LogCount("CollectAnimation on 'CoinFlight' has no coin display to fly to"), 1);
  kit->popPosition = nullptr;
  kit->Throw(2);
  // The display is still null here, yet the missing pop position is reported as well.
  EXPECT_EQ(h.LogCount("has no pop position to throw from"), 1);

  std::string error;
  h.AddScene("Bad", [&error](eng::Scene& s) {
    return eng::SceneLoader::LoadSceneJson(
        eng::Json::parse(R"({"objects": [{"name": "FX", "components": [
          {"type": "RectTransform"}, {"type": "CollectAnimation", "maxIcons": 0}]}]})"),
        "reward.json", s, &error);
  });
  EXPECT_FALSE(h.LoadScene("Bad"));
  EXPECT_NE(error.find("reward.json"), std::string::npos) << error;
  // The message has to name both the scene file and the component's field, so that a bad value can
  // be found in the data.
  EXPECT_NE(error.find("CollectAnimation.maxIcons"), std::string::npos) << error;
}

}  // namespace
}  // namespace kits::test
