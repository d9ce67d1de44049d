// The screen fader: a fade runs its duration in real time, ends with its action and may switch
// the fader off.
#include <gtest/gtest.h>

#include "engine/RegisterEngine.h"
#include "kits/RegisterKits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/fader/ScreenFader.h"

namespace kits::test {
namespace {

using eng::GameObject;

class Fader : public ::testing::Test {
 protected:
  // The Image goes on before the ScreenFader that draws through it. No frame is run after loading,
  // so a test sees the fader exactly as the load left it.
  Fader() {
    eng::RegisterEngineTypes();
    RegisterKitTypes();
    h.AddScene("Screen", [this](eng::Scene& s) {
      GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
      canvas->AddComponent<eng::Canvas>();
      GameObject* go = GameObject::CreateIn(&s, "Fader");
      go->transform().SetParent(&canvas->transform(), false);
      go->AddComponent<eng::RectTransform>()->Stretch();
      go->AddComponent<eng::Image>();
      fader = go->AddComponent<ScreenFader>();
      return true;
    });
    EXPECT_TRUE(h.LoadScene("Screen"));
  }
  // The alpha of the fader's Image: 1 hides the screen, 0 shows it. It can be read while the
  // fader's object is switched off.
  float Cover() { return fader->GetComponent<eng::Image>()->color.a; }

  eng::Harness h;
  ScreenFader* fader = nullptr;
};

TEST_F(Fader, AFadeOutClearsTheScreenOverItsDurationAndCanSwitchTheFaderOff) {
  EXPECT_EQ(ScreenFader::instance(), fader);
  EXPECT_FLOAT_EQ(Cover(), 1) << "a screen starts covered";
  int done = 0;
  eng::Time::SetTimeScale(0);  // real time: a paused game still fades
  // The last argument asks for the object to be switched off once the fade has ended.
  fader->FadeOut(1.0f, [&] { ++done; }, true);
  h.RunSeconds(0.5);
  // Halfway through, a linear fade would stand near 0.5; the wide bounds leave room for easing and
  // frame rounding.
  EXPECT_GT(Cover(), 0.2f);
  EXPECT_LT(Cover(), 0.8f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(fader->gameObject().activeSelf());
  // 0.5 + 0.52 = 1.02 s, about one frame past the 1 s fade.
  h.RunSeconds(0.52);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Cover(), 0);
  EXPECT_FALSE(fader->gameObject().activeSelf()) << "disabled at the end";
  h.Step(10);
  EXPECT_EQ(done, 1) << "the action runs once";
  eng::Time::SetTimeScale(1);
}

TEST_F(Fader, AFadeInStaysOnAndASwitchedOffFaderWakesForTheNextFade) {
  // A duration of 0 finishes inside the call: no frame runs before the next check. An empty action
  // is allowed.
  fader->FadeOut(0, {}, true);
  EXPECT_FALSE(fader->gameObject().activeSelf());
  bool covered = false;
  fader->FadeIn(0.25f, [&] { covered = true; });
  // FadeIn switches the object on at once, without which it would get no updates to run the fade.
  EXPECT_TRUE(fader->gameObject().activeSelf());
  h.RunSeconds(0.3);
  EXPECT_TRUE(covered);
  EXPECT_FLOAT_EQ(Cover(), 1);
  EXPECT_TRUE(fader->gameObject().activeSelf()) << "no disable flag: it stays";
  // A new fade replaces a running one; its own action is the one that runs.
  int first = 0, second = 0;
  fader->FadeOut(1, [&] { ++first; });
  h.RunSeconds(0.2);
  fader->FadeIn(0.1f, [&] { ++second; });
  // The replaced fade had 0.8 s left, so after 1.2 s its action would have run had it merely been
  // delayed.
  h.RunSeconds(1.2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(Fader, AFaderWithoutAnImageSaysSoOnceAndBadValuesAreRefusedAtLoad) {
  GameObject* bare = GameObject::Create("Bare");
  auto* f = bare->AddComponent<ScreenFader>();
  bool ran = false;
  f->FadeOut(0.1f, [&] { ran = true; });
  f->FadeIn(0.1f);
  // Ten frames, about 0.17 s, outlast the 0.1 s fades. Without an Image the action is dropped, not
  // run early, and two requests give one message.
  h.Step(10);
  EXPECT_FALSE(ran);
  EXPECT_EQ(h.LogCount("ScreenFader on 'Bare' needs an Image"), 1);

  std::string error;
  // The object does have its Image, so the startAlpha of 3 is what the load refuses. The error is
  // captured by reference and filled when LoadScene runs the function.
  h.AddScene("Bad", [&error](eng::Scene& s) {
    return eng::SceneLoader::LoadSceneJson(
        eng::Json::parse(R"({"objects": [{"name": "Fader", "components": [
          {"type": "Image"}, {"type": "ScreenFader", "startAlpha": 3}]}]})"),
        "menu.json", s, &error);
  });
  EXPECT_FALSE(h.LoadScene("Bad"));
  EXPECT_NE(error.find("menu.json"), std::string::npos) << error;
  EXPECT_NE(error.find("ScreenFader.startAlpha"), std::string::npos) << error;
}

}  // namespace
}  // namespace kits::test
