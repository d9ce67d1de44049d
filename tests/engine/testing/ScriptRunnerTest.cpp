/*
 * Runs short text scripts against a small live scene and checks the outcome, the reported line and
 * the message. Each test starts with its own harness and a freshly loaded scene, in which a
 * component counts clicks and toggles a panel; scripts tap, press keys and then inspect those
 * fields. Further tests cover which files are accepted and how waiting relates to frames.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptRunner.h"

namespace eng::test {
namespace {

/// A counter scripts can read and a panel reference they can follow.
class Board : public Component {
 public:
  int score = 0;
  // The double spaces and the '#' are deliberate: a quoted value in a script has to keep them and
  // not treat '#' as the start of a comment.
  std::string title = "LEVEL  #  1";
  Ref<GameObject> panel;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++score;
    if (Input::GetKeyDown("Escape")) panel->SetActive(!panel->activeSelf());
  }
};

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripts look fields up by these registered names, so a name not listed here, such as
    // "speed", is reported as no field.
    RegisterComponent<Board>("Board").Field("score", &Board::score).Field("title", &Board::title).Field("panel", &Board::panel);
    h.AddScene("Board", [](Scene& s) {
      GameObject* go = GameObject::CreateIn(&s, "Board");
      GameObject* panel = GameObject::CreateIn(&s, "Panel");
      panel->transform().SetParent(&go->transform());
      panel->SetActive(false);
      // Update follows this reference without a null check, so it is set while the scene is being
      // built, before a frame can run.
      go->AddComponent<Board>()->panel = panel;
      return true;
    });
    ASSERT_TRUE(h.LoadScene("Board"));
  }
  ScriptResult Run(const std::string& text) { return ScriptRunner(h).Run(text, "t.script"); }
  Harness h;
};

TEST_F(Script, StepsDriveTheSceneAndExpectationsPass) {
  // Two taps raise the score from 0 to 2. The panel is reached in two ways, by its path under
  // Board and through the component's reference field.
  auto r = Run(R"(# a comment
expect scene Board
tap 10 10
tap 20 20
expect value Board.score 2
expect value @Board:Board.score 2
expect value Board.title "LEVEL  #  1"
expect inactive @Board/Panel
key Escape
expect active @Board.panel
wait 0.5
frames 3
)");
  EXPECT_TRUE(r.ok) << r.message;
}

TEST_F(Script, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
  struct Case {
    std::string script;
    int line;
    std::string message;
  };
  // Lines count from 1; 0 means the script as a whole is at fault. Both limits describe the same
  // span: 3600 seconds at 60 frames each are 216000 frames.
  const Case cases[] = {
      {"frames 1\nexpect scene MainMenu\n", 2, "t.script:2: expected scene 'MainMenu', found 'Board'"},
      {"expect value Board.score 3", 1, "expected Board.score = 3, found 0"},
      {"expect active @Board/Panel", 1, "expected @Board/Panel active, found it inactive"},
      {"expect active @Nowhere", 1, "no object 'Nowhere'"},
      {"expect value Board.speed 1", 1, "Board has no field 'speed'"},
      {"expect log \"never said\"", 1, "expected a log line containing \"never said\""},
      {"wait soon", 1, "expected 'wait SECONDS'"},
      {"jump 3", 1, "unknown step 'jump'"},
      {"expect text @Board \"x\"", 1, "'Board' shows no text"},
      {"tap @Board", 1, "has no point on screen"},
      {"press Board.Fly", 1, "no interactable button on screen calls Board.Fly"},
      {"expect text @Board \"open", 1, "unterminated quoted text"},
      {"wait 1e30", 1, "wait 1e30 is longer than 3600 seconds"},
      {"frames 99999999", 1, "frames 99999999 is more than 216000 frames"},
      {"swipe 1 1 50 50 9999999", 1, "expected 'swipe X1 Y1 X2 Y2 [FRAMES]'"},
      {"", 0, "t.script: the script holds no step"},
      {"# only a comment\n\n   \n", 0, "the script holds no step"},
  };
  for (const Case& c : cases) {
    auto r = Run(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.line, c.line) << c.script;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " -> " << r.message;
  }
}

TEST_F(Script, OnlyRegularFilesOfAScriptsSizeAreRead) {
  const std::string big = h.dataDir() + "/big.script";
  // One byte over the limit, 1048577 in all. The temporary stream closes at the end of the
  // statement, so the file has its full size before it is read.
  std::ofstream(big) << std::string(ScriptRunner::kMaxScriptBytes + 1, '#');
  const std::string fifo = h.dataDir() + "/pipe.script";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {h.dataDir(), "cannot read script " + h.dataDir() + ": it is a directory"},
      {"/dev/zero", "cannot read script /dev/zero: it is not a regular file"},
      {fifo, "it is not a regular file"},  // and no wait for a writer
      {big, "it is larger than 1048576 bytes"},
      {h.dataDir() + "/missing.script", "No such file or directory"},
  };
  for (const Case& c : cases) {
    int before = Time::frameCount();
    auto r = ScriptRunner(h).RunFile(c.path);
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_EQ(Time::frameCount(), before) << "nothing ran";
  }
}

TEST_F(Script, WaitFollowsClockTimeAlsoWhilePaused) {
  Time::SetTimeScale(0);
  int before = Time::frameCount();
  auto r = Run("wait 1");
  EXPECT_TRUE(r.ok);
  // With time scale 0 scaled time stands still, yet one second still takes 60 frames, so the wait
  // counts unscaled time.
  EXPECT_EQ(Time::frameCount() - before, 60);
}

}  // namespace
}  // namespace eng::test
