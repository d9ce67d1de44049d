// The helpers the game's folders share: the current record, the published instance and the
// null-safe effect calls.
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentRecord.h"
#include "game/core/Effects.h"
#include "game/core/PublishedInstance.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

using CurrentRecordTest = SaveFixture;

TEST_F(CurrentRecordTest, WithoutARecordTheSaveFileIsReadNotABlankRecordMade) {
  Launch();
  SaveSomeProgress();
  // A scene launched straight away: no start-up step has run yet.
  StartNewRun();
  EXPECT_EQ(CurrentRecord().Coins, 150);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  // After the start-up step, a dropped record is read back from the file as well.
  SaveData::Instance.reset();
  EXPECT_EQ(CurrentRecord().ParkingJamLevels, 5);
  EXPECT_EQ(&CurrentRecord(), SaveData::Instance.get());
}

class Published : public eng::Component, public PublishedInstance<Published> {
 public:
  void Awake() override { PublishInstance(); }
  int serial = 0;
};

TEST_F(CurrentRecordTest, TheFirstLiveObjectHoldsTheInstanceUntilItIsDestroyed) {
  eng::RegisterComponent<Published>("PublishedProbe");
  h.AddScene("Two", [](eng::Scene& s) {
    eng::GameObject::CreateIn(&s, "A")->AddComponent<Published>()->serial = 1;
    eng::GameObject::CreateIn(&s, "B")->AddComponent<Published>()->serial = 2;
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Two"));
  h.Step(1);
  ASSERT_TRUE(Published::instance);
  EXPECT_EQ(Published::instance->serial, 1);
  eng::GameObject::Destroy(h.Find("A"));
  h.Step(1);
  EXPECT_FALSE(Published::instance);
  // The next one to wake takes the empty place.
  eng::GameObject* c = eng::GameObject::CreateIn(&eng::SceneManager::GetActiveScene(), "C");
  c->AddComponent<Published>()->serial = 3;
  ASSERT_TRUE(Published::instance);
  EXPECT_EQ(Published::instance->serial, 3);
}

TEST_F(CurrentRecordTest, EffectCallsDoNothingForAMissingObjectOrComponent) {
  h.AddScene("Bare", [](eng::Scene& s) {
    eng::GameObject::CreateIn(&s, "Bare");
    eng::GameObject::CreateIn(&s, "Label")->AddComponent<eng::Text>();
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Bare"));
  h.Step(1);
  eng::GameObject* bare = h.Find("Bare");
  for (eng::GameObject* o : {static_cast<eng::GameObject*>(nullptr), bare}) {
    fx::SetText(o, "x");
    fx::PlaySound(o);
    fx::PlayOneShot(o, nullptr);
    fx::SetAudioSourceEnabled(o, false);
    fx::AnimatorTrigger(o, "go");
    fx::PlayParticles(o);
    fx::TweenPosition(o, {1, 0, 0}, 0.1f);
    fx::Show(o, false);
  }
  h.Step(10);
  EXPECT_FALSE(bare->activeSelf());
  // A tween needs nothing but the object itself.
  EXPECT_FLOAT_EQ(bare->transform().position().x, 1.0f);
  fx::SetText(h.Find("Label"), "READY");
  EXPECT_EQ(h.Find("Label")->GetComponent<eng::Text>()->text, "READY");
}

}  // namespace
}  // namespace game::test
