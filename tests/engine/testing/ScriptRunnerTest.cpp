/*
 * Plays short text scripts through ScriptRunner on a Harness and checks both what they did to the
 * scene and what a failing one reports. Small components stand in for a game: one reacts to taps
 * and keys, one records the frame of each key change, and one walks a known path that scripts can
 * wait on. The harness advances 60 frames a second, so seconds in a script turn into exact frame
 * numbers here. The jitter and wait-until tests build a fresh harness for each run, so frames
 * count from the start and runs can be compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyNames.h"
#include "engine/testing/ScriptRunner.h"

namespace eng::test {
namespace {

/// A counter scripts can read and a panel reference they can follow.
class Board : public Component {
 public:
  int score = 0;
  // The double spaces and the # are deliberate: a script must compare quoted text as it stands,
  // without squeezing spaces or taking # for a comment.
  std::string title = "LEVEL  #  1";
  Ref<GameObject> panel;
  // The panel is an object of its own below this one, so hiding it does not stop this Update.
  // Escape follows the panel reference, so the scene must set it first.
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++score;
    if (Input::GetKeyDown("Escape")) panel->SetActive(!panel->activeSelf());
  }
};

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scripts reach fields by these names: Board.score reads a value and @Board.panel follows the
    // reference.
    RegisterComponent<Board>("Board").Field("score", &Board::score).Field("title", &Board::title).Field("panel", &Board::panel);
    h.AddScene("Board", [](Scene& s) {
      GameObject* go = GameObject::CreateIn(&s, "Board");
      GameObject* panel = GameObject::CreateIn(&s, "Panel");
      // The parent is what makes the path @Board/Panel lead to the panel.
      panel->transform().SetParent(&go->transform());
      panel->SetActive(false);
      go->AddComponent<Board>()->panel = panel;
      return true;
    });
    ASSERT_TRUE(h.LoadScene("Board"));
  }
  // Each call makes a new runner on the same harness, so scene state carries over from one script
  // to the next within a test. The name given is the one that error messages start with.
  ScriptResult Run(const std::string& text) { return ScriptRunner(h).Run(text, "t.script"); }
  Harness h;
};

TEST_F(Script, StepsDriveTheSceneAndExpectationsPass) {
  // The two taps must each count as one press of mouse button 0, giving the score of 2. The panel
  // starts inactive, and the single Escape turns it on.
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
  // line is where the script should fail, counted from 1, or 0 when the fault is in the script as
  // a whole. message need only be a part of the one reported.
  struct Case {
    std::string script;
    int line;
    std::string message;
  };
  // The rows share one scene, and none of them gets as far as a tap, so the score is still 0 where
  // a row expects it. The frame limit is the time limit at 60 frames a second: 3600 * 60 = 216000.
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
  // One byte over the limit, the smallest size that must be refused. The temporary stream closes
  // at the end of the statement, so the whole file is written before it is read.
  std::ofstream(big) << std::string(ScriptRunner::kMaxScriptBytes + 1, '#');
  const std::string fifo = h.dataDir() + "/pipe.script";
  // Nothing opens this pipe for writing, so a plain blocking open would hang the test and not fail
  // it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path, message;
  };
  // /dev/zero never comes to an end, so it has to be refused by its type and not by counting what
  // was read.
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
  // With the scale at 0 the game's time stands still; a wait that counted scaled time would never
  // finish. One second must still be 60 frames.
  Time::SetTimeScale(0);
  int before = Time::frameCount();
  auto r = Run("wait 1");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(Time::frameCount() - before, 60);
}

TEST_F(Script, AKeyTheGameDoesNotKnowFailsTheScriptBeforeItPlaysAndNamesTheSpellings) {
  struct Case {
    std::string script;
    int line;
    std::string message;
  };
  const Case cases[] = {
      {"frames 5\nhold LeftShift\n", 2, "unknown key 'LeftShift' (did you mean \"Left Shift\"?)"},
      {"release Up \"left ctrl\"", 1, "unknown key 'left ctrl' (did you mean \"Left Ctrl\"?)"},
      {"frames 5\n\nkey Esc", 3, "unknown key 'Esc'; keys are named A-Z, 0-9, F1-F12, Up,"},
      {"hold W Shift", 1, "unknown key 'Shift'; keys are named"},
  };
  for (const Case& c : cases) {
    int before = Time::frameCount();
    auto r = Run(c.script);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.line, c.line) << c.script;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " -> " << r.message;
    // The names made of two words are listed in quotes, the way a script has to write them.
    EXPECT_NE(r.message.find("\"Left Shift\", \"Right Shift\""), std::string::npos) << r.message;
    EXPECT_EQ(Time::frameCount(), before) << c.script << ": nothing played";
  }
  // One step may name several keys; those with a space in them need the quotes.
  EXPECT_TRUE(Run("hold \"Left Shift\" W 7 F12 \"Keypad Enter\"\nrelease \"Left Shift\" W 7 F12 \"Keypad Enter\"").ok);
}

/// Each change of the watched keys a scene saw: its frame, the key, pressed or let go.
class KeyProbe : public Component {
 public:
  using Change = std::tuple<int, std::string, bool>;
  // Ordered by frame, and within a frame by the order of the watch list below: when Up and Left
  // are let go together, Up comes first.
  std::vector<Change> changes;
  void Update() override {
    for (const char* k : {"Up", "Left", "Space"}) {
      if (Input::GetKeyDown(k)) changes.emplace_back(Time::frameCount(), k, true);
      if (Input::GetKeyUp(k)) changes.emplace_back(Time::frameCount(), k, false);
    }
  }
};

/// The key changes a script makes on a fresh harness started from `seed`.
std::vector<KeyProbe::Change> KeyChanges(const std::string& script, unsigned seed, float jitter) {
  // The seed goes in with the harness options, so each call starts from the same state and differs
  // only in script, seed and jitter.
  HarnessOptions options;
  options.seed = seed;
  Harness h(options);
  RegisterComponent<KeyProbe>("KeyProbe");
  h.AddScene("Keys", [](Scene& s) {
    GameObject::CreateIn(&s, "Probe")->AddComponent<KeyProbe>();
    return true;
  });
  EXPECT_TRUE(h.LoadScene("Keys"));
  ScriptOptions scriptOptions;
  scriptOptions.keyJitter = jitter;
  auto r = ScriptRunner(h, scriptOptions).Run(script);
  EXPECT_TRUE(r.ok) << r.message;
  h.Step(60);  // keys moved past the script's end still come
  // The list is returned by value, so it outlives the harness, which ends with this function.
  return GameObject::Find("Probe")->GetComponent<KeyProbe>()->changes;
}

TEST(ScriptKeyJitter, KeysMoveByUpToTheJitterTheSameWayForASeedAndDifferentlyForAnother) {
  // Held keys, a tapped key, keys let go together, and a hold too short to survive the
  // jitter's reordering.
  const std::string script =
      "frames 30\nhold Up\nwait 1\nhold Left\nwait 0.5\nrelease Up Left\nwait 0.5\nkey Space\n"
      "wait 0.5\nhold Up\nframes 2\nrelease Up\nwait 1\n";
  const auto exact = KeyChanges(script, 1, 0);
  // Four presses and four releases: Up, Left, Space and Up again.
  ASSERT_EQ(exact.size(), 8u);
  // Without jitter a key acts on the frame after its step (the frame it is first seen in).
  EXPECT_EQ(exact[0], KeyProbe::Change(31, "Up", true));
  // 30 frames, then a wait of 60, and seen on the next: 91.
  EXPECT_EQ(exact[1], KeyProbe::Change(91, "Left", true));
  // Left and Up are let go after frame 120 and Space is tapped after 150. The tap takes 2 frames
  // and the wait 30 more, so Up is held after frame 182 and seen on 183; its release follows 2
  // frames later.
  EXPECT_EQ(exact[6], KeyProbe::Change(183, "Up", true));
  EXPECT_EQ(exact[7], KeyProbe::Change(185, "Up", false));
  EXPECT_EQ(KeyChanges(script, 7, 0), exact) << "the seed alone moves no key";

  const float jitter = 0.15f;  // 9 frames
  std::vector<std::vector<KeyProbe::Change>> bySeed;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    auto moved = KeyChanges(script, seed, jitter);
    EXPECT_EQ(KeyChanges(script, seed, jitter), moved) << "seed " << seed << " moves the keys the same way again";
    ASSERT_EQ(moved.size(), exact.size()) << "seed " << seed;
    // Each key still goes down and up in turn, and every change stays within the jitter of
    // its step (one frame more where a key's press and release had to keep their order).
    std::map<std::string, bool> down;
    for (size_t i = 0; i < moved.size(); ++i) {
      const auto& [frame, key, pressed] = moved[i];
      // A key not yet in the map counts as up, so its first change has to be a press.
      EXPECT_NE(down[key], pressed) << "seed " << seed << ": " << key << " changed twice the same way";
      down[key] = pressed;
      // Looked up by key and direction, not by index, because the jitter may swap changes of
      // different keys. Up is pressed twice, but frames 31 and 183 are too far apart to be
      // confused.
      auto same = std::find_if(exact.begin(), exact.end(), [&, k = key, p = pressed](const KeyProbe::Change& e) {
        return std::get<1>(e) == k && std::get<2>(e) == p && std::abs(std::get<0>(e) - frame) <= 11;
      });
      EXPECT_NE(same, exact.end()) << "seed " << seed << ": " << key << (pressed ? " down" : " up") << " at "
                                   << frame;
    }
    bySeed.push_back(moved);
  }
  int differing = 0;
  for (size_t i = 0; i < bySeed.size(); ++i) {
    EXPECT_NE(bySeed[i], exact) << "seed " << i + 1 << " moved no key";
    for (size_t j = i + 1; j < bySeed.size(); ++j) differing += bySeed[i] != bySeed[j];
  }
  // Five seeds make 4 + 3 + 2 + 1 = 10 pairs.
  EXPECT_EQ(differing, 10) << "every two seeds move the keys differently";
}

TEST(ScriptKeyJitter, AKeyMovesEarlierOnlyIntoTheWaitsJustBeforeItsStep) {
  // The first hold follows a step that is not a wait: it can only come later. The second
  // has 0.05 s of wait before it: it comes at most 3 frames early.
  const std::string script = "expect scene Keys\nhold Up\nwait 1\nexpect scene Keys\nwait 0.05\nrelease Up\nwait 1\n";
  for (unsigned seed = 1; seed <= 12; ++seed) {
    auto moved = KeyChanges(script, seed, 0.3f);
    ASSERT_EQ(moved.size(), 2u) << "seed " << seed;
    EXPECT_GE(std::get<0>(moved[0]), 1) << "seed " << seed;
    // 0.3 s is 18 frames, counted from frame 1, where the key is seen when nothing moves it.
    EXPECT_LE(std::get<0>(moved[0]), 1 + 18) << "seed " << seed;
    // 60 frames, then 3, then seen on the next: 64. The expect step between the two waits keeps
    // the release from reaching back into the longer one, so 61 is the earliest.
    EXPECT_GE(std::get<0>(moved[1]), 64 - 3) << "seed " << seed;  // seen on frame 64 unmoved
  }
}

/// Walks along +z at 5 m/s while turning right at 45 degrees a second from +x (heading 90),
/// noting the first frame it is past z = 10; scripts wait on it as "walker".
class Walker : public Component {
 public:
  // Stays -1 until the walker is past the mark, and then keeps the first such frame. At 5 m/s that
  // takes about 2 s, or some 120 frames.
  int pastTenFrame = -1;
  void Update() override {
    Vec3 p = transform().position();
    p.z += 5 * Time::deltaTime();
    transform().SetPosition(p);
    if (p.z > 10 && pastTenFrame < 0) pastTenFrame = Time::frameCount();
  }
  // Gives no state while the scene holds no walker.
  static std::optional<Automation::WatchedState> Watch() {
    GameObject* go = GameObject::Find("Walker");
    if (!go) return std::nullopt;
    // The heading comes from the clock alone and the object itself is never turned: 90 degrees at
    // the start, 180 after 2 s. 57.29578 is degrees per radian; sine on x and cosine on z make
    // heading 0 point along +z and 90 along +x.
    const float yaw = (90 + 45 * Time::time()) / 57.29578f;
    return Automation::WatchedState{go->transform().position(), Vec3(std::sin(yaw), 0, std::cos(yaw)), 5};
  }
};

// What a run leaves behind, copied out because the harness is gone once RunWithWalker returns.
struct WalkerRun {
  ScriptResult result;
  int pastTenFrame;
  std::vector<KeyProbe::Change> keys;
};

WalkerRun RunWithWalker(const std::string& script, unsigned seed = 1, float jitter = 0) {
  HarnessOptions options;
  options.seed = seed;
  Harness h(options);
  RegisterComponent<KeyProbe>("KeyProbe");
  RegisterComponent<Walker>("Walker");
  // Makes the walker known to scripts as a subject; the runner then asks Watch for its state.
  Automation::AddScriptSubject("walker", Walker::Watch);
  h.AddScene("Walk", [](Scene& s) {
    GameObject::CreateIn(&s, "Walker")->AddComponent<Walker>();
    GameObject::CreateIn(&s, "Probe")->AddComponent<KeyProbe>();
    // A road across the walker's way, running towards +x from (0, 0, 5).
    GameObject* crossing = GameObject::CreateIn(&s, "Crossing");
    crossing->transform().SetPosition(Vec3(0, 0, 5));
    // A turn of 90 degrees points the road's forward from +z to +x, which puts its right side
    // towards -z. The walker therefore starts 5 to the right of it.
    crossing->transform().SetEulerAngles(Vec3(0, 90, 0));
    return true;
  });
  EXPECT_TRUE(h.LoadScene("Walk"));
  ScriptOptions scriptOptions;
  scriptOptions.keyJitter = jitter;
  WalkerRun out;
  out.result = ScriptRunner(h, scriptOptions).Run(script, "w.script");
  // Leaves time for keys that the jitter moved past the end of the script, before the records are
  // read.
  h.Step(60);
  out.pastTenFrame = GameObject::Find("Walker")->GetComponent<Walker>()->pastTenFrame;
  out.keys = GameObject::Find("Probe")->GetComponent<KeyProbe>()->changes;
  return out;
}

TEST(ScriptWaitUntil, KeysAfterItActAPersonsReactionAfterWhatIsWatchedHappens) {
  const std::string script = "wait until walker z > 10 max 5\nhold Up\nwait 1\n";
  WalkerRun exact = RunWithWalker(script);
  ASSERT_TRUE(exact.result.ok) << exact.result.message;
  ASSERT_GT(exact.pastTenFrame, 110);  // two seconds of walking
  // Up is never let go, so its press is the only change.
  ASSERT_EQ(exact.keys.size(), 1u);
  // 0.2 s (12 frames) after the frame that showed it, seen on the next.
  EXPECT_EQ(std::get<0>(exact.keys[0]), exact.pastTenFrame + 13);

  // With the jitter the key moves round that moment, never before the condition held.
  std::set<int> frames;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    WalkerRun moved = RunWithWalker(script, seed, 0.15f);
    ASSERT_TRUE(moved.result.ok) << moved.result.message;
    ASSERT_EQ(moved.keys.size(), 1u);
    const int at = std::get<0>(moved.keys[0]);
    // The reaction of 12 frames is longer than the jitter of 9, so even the earliest key comes 4
    // frames after the walker passed the mark.
    EXPECT_GE(at, moved.pastTenFrame + 13 - 9) << "seed " << seed;
    EXPECT_LE(at, moved.pastTenFrame + 13 + 9) << "seed " << seed;
    // Kept relative to the crossing, so the set counts different reactions and not different
    // crossings.
    frames.insert(at - moved.pastTenFrame);
  }
  // Six seeds may well share an offset, so only more than two different ones are asked for.
  EXPECT_GT(frames.size(), 2u) << "the seeds move the reaction differently";
}

TEST(ScriptWaitUntil, ConditionsOnPositionSpeedAndHeadingHoldOrFailAtTheirLimit) {
  struct Case {
    std::string step;
    int line;            // 0: passes
    std::string message;  // of a failure
  };
  // The walker's z is 5 times the seconds run. It is within 4..6 about 0.8 s in, and its heading
  // reaches 170 after 80 / 45 = 1.8 s. Across the road it goes from 5 on the right to 5 - 15 = -10
  // after 3 s, while along the road it stays at 0. Without a max the wait gives up after 60 s.
  const Case cases[] = {
      {"wait until walker z >= 2.5 max 1", 0, ""},
      {"wait until walker z 4..6", 0, ""},
      {"wait until walker speed <= 5", 0, ""},
      // Heading runs 90 -> 180 -> -170: the range across the turn-over holds.
      {"wait until walker heading 170..190 max 3", 0, ""},
      {"wait until walker heading -185..-175 max 3", 0, ""},
      {"frames 1\nwait until walker z < -1 max 0.5", 2, "walker z < -1 did not hold within 0.5 s; it is 2.5"},
      {"wait until walker speed > 9", 1, "did not hold within 60 s"},
      {"wait until walker heading 0..10 max 1", 1, "walker heading 0..10 did not hold within 1 s"},
      {"wait until ghost z > 1", 1, "unknown subject 'ghost' (subjects:"},
      // Across and along a reference's centre line: the walker crosses the road from its right
      // to its left, at its middle.
      {"wait until walker across @Crossing < -3 max 3", 0, ""},
      {"wait until walker across @Crossing > 6 max 3", 1, "walker across @Crossing > 6 did not hold within 3 s; it is -10"},
      {"wait until walker along @Crossing > 0.5 max 1", 1, "walker along @Crossing > 0.5 did not hold within 1 s; it is 0.00"},
      {"wait until walker along @Nowhere > 1", 1, "no object 'Nowhere'"},
  };
  for (const Case& c : cases) {
    // A fresh run for each row, so position and heading start over and the times above hold.
    WalkerRun r = RunWithWalker(c.step);
    EXPECT_EQ(r.result.ok, c.line == 0) << c.step << " -> " << r.result.message;
    EXPECT_EQ(r.result.line, c.line) << c.step;
    // The empty message of a passing row is found in any string, so both kinds of row can share
    // this check.
    EXPECT_NE(r.result.message.find(c.message), std::string::npos) << c.step << " -> " << r.result.message;
  }
}

TEST(ScriptWaitUntil, AMiswrittenConditionFailsTheScriptBeforeItPlays) {
  // Each row breaks one part of the step: a missing comparison, an unknown quantity, a wrong
  // operator, a max without its number, stray words, a reversed range, a limit that is too long, a
  // reference without its @. Headings wrap round, so a bare > has no clear meaning and the message
  // offers a range.
  const std::pair<std::string, std::string> cases[] = {
      {"wait until walker", "expected 'wait until SUBJECT x|y|z|speed|heading"},
      {"wait until walker depth > 3", "unknown quantity 'depth'"},
      {"wait until walker z => 3", "expected 'wait until"},
      {"wait until walker z > 3 max", "expected 'wait until"},
      {"wait until walker z > 3 for 2", "expected 'wait until"},
      {"wait until walker z 6..4", "empty range 6..4"},
      {"wait until walker heading > 90", "wait for a range of it (heading 85..95)"},
      {"wait until walker z > 3 max 9999", "max 9999 is longer than 3600 seconds"},
      {"wait until walker across Crossing > 3", "expected 'wait until"},
      {"wait until walker along @Crossing", "expected 'wait until"},
  };
  for (const auto& [step, message] : cases) {
    WalkerRun r = RunWithWalker("frames 5\n" + step);
    EXPECT_FALSE(r.result.ok) << step;
    EXPECT_EQ(r.result.line, 2) << step;
    EXPECT_NE(r.result.message.find(message), std::string::npos) << step << " -> " << r.result.message;
    EXPECT_EQ(r.pastTenFrame, -1) << step << ": nothing played";
  }
}

}  // namespace
}  // namespace eng::test
