// Leaving a screen: a button bound in a scene file to the scene change, the time scale and
// the audio put back, the loading cover, the turn back from portrait, and a scene the build
// lacks or a name the game does not know, which change nothing.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/media/AudioListener.h"
#include "engine/ui/Button.h"
#include "game/core/SceneChange.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

// Builds a "Paused" screen whose three buttons call SceneChanger.Load with different arguments.
// MainMenu is added as an empty scene, while GamePlay is left out on purpose: it is a name the
// game knows but this run cannot open, unlike "Nowhere", which is no scene name at all.
class SceneChangeTest : public SaveFixture {
 protected:
  SceneChangeTest() {
    h.AddScene("Paused", [](eng::Scene& s) {
      const eng::Json doc = eng::Json::parse(R"({"objects": [
        {"name": "Loading", "active": false},
        {"name": "Leave", "components": [{"type": "SceneChanger", "loadingScreen": "Loading"}]},
        {"name": "Home", "components": [{"type": "Button", "onClick": [
          {"target": "Leave", "component": "SceneChanger", "method": "Load", "argument": "MainMenu"}]}]},
        {"name": "Track", "components": [{"type": "Button", "onClick": [
          {"target": "Leave", "component": "SceneChanger", "method": "Load", "argument": "GamePlay"}]}]},
        {"name": "Nowhere", "components": [{"type": "Button", "onClick": [
          {"target": "Leave", "component": "SceneChanger", "method": "Load", "argument": "Nowhere"}]}]}
      ]})");
      std::string error;
      return eng::SceneLoader::LoadSceneJson(doc, "Paused", s, &error);
    });
    h.AddScene("MainMenu", [](eng::Scene&) { return true; });
  }
  // The frame runs before the pause is set, so the screen's components have started by then. Time
  // scale 0 and paused audio are the state a scene change has to undo.
  void OpenPaused() {
    ASSERT_TRUE(h.LoadScene("Paused"));
    h.Step(1);
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetPause(true);
  }
  void Click(const std::string& button) { ASSERT_TRUE(h.Find(button)->GetComponent<eng::Button>()->Click()); }
  std::string Active() { return eng::SceneManager::GetActiveScene().name(); }
};

TEST_F(SceneChangeTest, AButtonOfASceneFileLeavesAPausedScreenRunningAndAudible) {
  OpenPaused();
  Click("Home");
  // Checked before the next frame: the cover, the time scale and the audio change within the click
  // itself, and the new scene becomes active a frame later.
  EXPECT_TRUE(h.Find("Loading")->activeSelf());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(eng::AudioListener::pause());
  h.Step(1);
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(SceneChangeTest, ASceneTheBuildLacksOrANameTheGameLacksChangesNothing) {
  OpenPaused();
  for (const char* button : {"Track", "Nowhere"}) {
    SCOPED_TRACE(button);
    Click(button);
    // Two frames, one more than a successful change needs, so a late switch would show up too.
    h.Step(2);
    EXPECT_EQ(Active(), "Paused");
    EXPECT_FALSE(h.Find("Loading")->activeSelf());
    // Still 0: a refused change must leave the pause as it was, or the game would run on behind
    // the paused screen.
    EXPECT_EQ(eng::Time::timeScale(), 0);
  }
  EXPECT_TRUE(h.LogContains("the scene 'GamePlay' is not in this build; staying here"));
  EXPECT_TRUE(h.LogContains("'Nowhere' names no scene of the game"));
}

TEST_F(SceneChangeTest, APortraitScreenTurnsBackBeforeTheNextSceneLoads) {
  OpenPaused();
  eng::Screen::SetOrientation(eng::ScreenOrientation::Portrait);
  auto* from = h.Find("Leave")->GetComponent<SceneChanger>();
  // The orientation turns at once but the load waits. At 0.3 s the old scene is still active in
  // landscape, and by 0.7 s the menu is open. The wait has to pass although OpenPaused set the
  // time scale to 0.
  ASSERT_TRUE(ChangeScene(*from, Scenes::MainMenu, {.turnToLandscape = true}));
  h.RunSeconds(0.3);
  EXPECT_EQ(Active(), "Paused");
  EXPECT_EQ(eng::Screen::orientation(), eng::ScreenOrientation::LandscapeLeft);
  h.RunSeconds(0.4);
  EXPECT_EQ(Active(), "MainMenu");
}

}  // namespace
}  // namespace game::test
