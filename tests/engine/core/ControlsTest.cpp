// The player's controls: rebinding a line by a key or a button, the bindings file read again
// by the next engine on the same data folder, damaged files falling back to the defaults for
// what they cannot give, conflicts between lines one vehicle reads, and prompts that follow
// the device in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/File.h"
#include "engine/core/InputActions.h"
#include "engine/testing/Harness.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

/// A data folder that outlives the engines run on it, as the player's does between launches.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = (fs::temp_directory_path() / ("controls-" + std::to_string(rd()) + std::to_string(rd()))).string();
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::unique_ptr<Harness> Launch() {
    HarnessOptions o;
    o.dataDir = dir;
    return std::make_unique<Harness>(o);
  }
  void WriteFile(const std::string& text) { std::ofstream(fs::path(dir) / "bindings.json") << text; }
  bool Warned(const Harness& h, const std::string& part) {
    for (const LogLine& l : h.log())
      if (l.level == LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  std::string dir;
};

TEST_F(ControlsTest, ARebindingIsUsedAtOnceAndReadBackByTheNextLaunch) {
  {
    auto h = Launch();
    EXPECT_TRUE(InputActions::bindingsFileMissing());
    EXPECT_TRUE(h->log().empty()) << "a first launch has no file and says nothing here";
    ASSERT_TRUE(InputActions::RebindKey(actions::kHandbrake, 1, "H"));
    ASSERT_TRUE(InputActions::RebindButton(actions::kSteer, -1, GamepadButton::LeftShoulder));
    h->HoldKey("H", true);
    h->Step();
    EXPECT_TRUE(InputActions::Get(actions::kHandbrake));
    h->HoldKey("H", false);
    h->HoldKey("Space", true);  // the old key no longer pulls it
    h->Step();
    EXPECT_FALSE(InputActions::Get(actions::kHandbrake));
    // Refused, changing nothing: an unknown key, a line not in the list.
    EXPECT_FALSE(InputActions::RebindKey(actions::kBrake, 1, "Hyper"));
    EXPECT_FALSE(InputActions::RebindKey(actions::kBack, 1, "B"));
    EXPECT_FALSE(InputActions::RebindKey(actions::kThrottle, -1, "B"));
    EXPECT_EQ(InputActions::KeysOf(actions::kBrake, 1), (std::vector<std::string>{"Down", "S"}));
  }
  ASSERT_TRUE(File::Exists(File::Join(dir, "bindings.json")));
  auto h = Launch();
  EXPECT_FALSE(InputActions::bindingsFileMissing());
  EXPECT_TRUE(h->log().empty());
  EXPECT_EQ(InputActions::KeysOf(actions::kHandbrake, 1), std::vector<std::string>{"H"});
  EXPECT_EQ(InputActions::ButtonsOf(actions::kHandbrake, 1), std::vector<GamepadButton>{GamepadButton::X});
  EXPECT_EQ(InputActions::ButtonsOf(actions::kSteer, -1), std::vector<GamepadButton>{GamepadButton::LeftShoulder});
  EXPECT_EQ(InputActions::KeysOf(actions::kSteer, -1), (std::vector<std::string>{"Left", "A"}));
  h->engine().inputFeed().controllerButtons[static_cast<int>(GamepadButton::LeftShoulder)] = true;
  h->HoldKey("H", true);
  h->Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), -1.0f);
  EXPECT_TRUE(InputActions::Get(actions::kHandbrake));

  // Back to the defaults, kept for the launch after.
  InputActions::RestoreDefaults();
  EXPECT_EQ(InputActions::KeysOf(actions::kHandbrake, 1), std::vector<std::string>{"Space"});
  h.reset();
  h = Launch();
  EXPECT_EQ(InputActions::KeysOf(actions::kHandbrake, 1), std::vector<std::string>{"Space"});
  EXPECT_EQ(InputActions::ButtonsOf(actions::kSteer, -1), std::vector<GamepadButton>{GamepadButton::DpadLeft});
}

TEST_F(ControlsTest, ADamagedFileKeepsTheDefaultsForWhatItCannotGiveAndSaysSo) {
  struct Case {
    const char* what;
    std::string text;
    const char* warning;
  };
  const Case cases[] = {
      {"not JSON", "{\"controls\": {\"handbrake+\": ", "is damaged"},
      {"a list", "[1, 2]", "no \"controls\" object"},
      {"no controls", "{\"version\": 1}", "no \"controls\" object"},
      {"a line not an object", R"({"controls": {"handbrake+": "H"}})", "\"handbrake+\" not an object"},
      {"an unknown key", R"({"controls": {"handbrake+": {"keys": ["Hyper"], "buttons": []}}})", "unknown key \"Hyper\""},
      {"a number for a key", R"({"controls": {"handbrake+": {"keys": [7], "buttons": []}}})", "unknown key 7"},
      {"an unknown button", R"({"controls": {"handbrake+": {"keys": ["H"], "buttons": ["Z"]}}})", "unknown button \"Z\""},
      {"no buttons list", R"({"controls": {"handbrake+": {"keys": ["H"]}}})", "needs \"keys\" and \"buttons\""},
      {"a flood of keys", R"({"controls": {"handbrake+": {"keys": ["H","H","H","H","H","H","H","H","H"], "buttons": []}}})",
       "too many"},
  };
  for (const Case& c : cases) {
    WriteFile(c.text);
    auto h = Launch();
    EXPECT_TRUE(Warned(*h, c.warning)) << c.what << ": " << (h->log().empty() ? "" : h->log().back().text);
    EXPECT_EQ(InputActions::KeysOf(actions::kHandbrake, 1), std::vector<std::string>{"Space"}) << c.what;
    EXPECT_FALSE(InputActions::bindingsFileMissing()) << c.what;
  }

  // The good lines of a partly bad file are kept; the bad one alone falls back.
  WriteFile(R"({"controls": {
      "jump+": {"keys": ["J"], "buttons": ["B"]},
      "handbrake+": {"keys": ["Nope"], "buttons": []},
      "steer-": {"keys": ["Z"], "buttons": []},
      "horn+": {"keys": ["K"], "buttons": []}}})");
  {
    auto h = Launch();
    EXPECT_TRUE(Warned(*h, "Handbrake"));
    EXPECT_EQ(h->log().size(), 1u) << "a line the game does not have is left alone";
    EXPECT_EQ(InputActions::KeysOf(actions::kJump, 1), std::vector<std::string>{"J"});
    EXPECT_EQ(InputActions::ButtonsOf(actions::kJump, 1), std::vector<GamepadButton>{GamepadButton::B});
    EXPECT_EQ(InputActions::KeysOf(actions::kSteer, -1), std::vector<std::string>{"Z"});
    EXPECT_EQ(InputActions::KeysOf(actions::kSteer, 1), (std::vector<std::string>{"Right", "D"}));
    EXPECT_EQ(InputActions::KeysOf(actions::kHandbrake, 1), std::vector<std::string>{"Space"});
    // The next change writes a whole, good file with what was kept.
    ASSERT_TRUE(InputActions::RebindKey(actions::kRun, 1, "R"));
  }
  auto h = Launch();
  EXPECT_TRUE(h->log().empty());
  EXPECT_EQ(InputActions::KeysOf(actions::kJump, 1), std::vector<std::string>{"J"});
  EXPECT_EQ(InputActions::KeysOf(actions::kRun, 1), std::vector<std::string>{"R"});
  h.reset();

  // A folder where the file should be is named and the defaults used.
  fs::remove(fs::path(dir) / "bindings.json");
  fs::create_directory(fs::path(dir) / "bindings.json");
  h = Launch();
  EXPECT_TRUE(Warned(*h, "cannot be read"));
  EXPECT_EQ(InputActions::KeysOf(actions::kRun, 1), std::vector<std::string>{"Left Shift"});
}

TEST_F(ControlsTest, ConflictsAreBetweenLinesOneVehicleReads) {
  auto h = Launch();
  // The defaults clash nowhere, though the car's and the aeroplane's keys overlap.
  for (const ControlEntry& c : InputActions::Controls())
    EXPECT_TRUE(InputActions::Conflicts(c.action, c.side).empty()) << c.label;
  auto labels = [](const std::string& action, int side) {
    std::vector<std::string> out;
    for (const ControlEntry* c : InputActions::Conflicts(action, side)) out.push_back(c->label);
    return out;
  };
  // The car's handbrake and the animal's jump share Space, but no vehicle reads both.
  ASSERT_TRUE(InputActions::RebindKey(actions::kBrake, 1, "Space"));  // read by both
  EXPECT_EQ(labels(actions::kBrake, 1), (std::vector<std::string>{"Handbrake", "Jump"}));
  EXPECT_EQ(labels(actions::kHandbrake, 1), std::vector<std::string>{"Brake / reverse"});
  EXPECT_EQ(labels(actions::kJump, 1), std::vector<std::string>{"Brake / reverse"});
  // Pause is read in every vehicle; two sides of one action clash as well.
  ASSERT_TRUE(InputActions::RebindKey(actions::kPause, 1, "E"));
  EXPECT_EQ(labels(actions::kPause, 1), std::vector<std::string>{"Turn right"});
  ASSERT_TRUE(InputActions::RebindButton(actions::kRoll, -1, GamepadButton::B));
  ASSERT_TRUE(InputActions::RebindButton(actions::kRoll, 1, GamepadButton::B));
  EXPECT_EQ(labels(actions::kRoll, -1), std::vector<std::string>{"Roll right"});
  InputActions::RestoreDefaults();
  EXPECT_TRUE(InputActions::Conflicts(actions::kBrake, 1).empty());
}

TEST_F(ControlsTest, PromptsFollowTheDeviceLastUsedAndNewBindingsAreCaptured) {
  auto h = Launch();
  auto& feed = h->engine().inputFeed();
  EXPECT_EQ(InputActions::Prompt(actions::kSteer, -1), "Left / A");
  EXPECT_EQ(InputActions::Label(actions::kThrust, 1, InputDevice::Controller), "Right trigger");
  EXPECT_EQ(InputActions::Label(actions::kThrust, -1, InputDevice::Controller), "Left trigger");
  EXPECT_EQ(InputActions::Label(actions::kPitch, 1, InputDevice::Controller), "Left stick down");
  feed.controllerButtons[static_cast<int>(GamepadButton::Y)] = true;
  h->Step();
  EXPECT_EQ(InputActions::lastDevice(), InputDevice::Controller);
  GamepadButton pressed{};
  ASSERT_TRUE(InputActions::ButtonPressedThisFrame(pressed));
  EXPECT_EQ(pressed, GamepadButton::Y);
  EXPECT_EQ(InputActions::Prompt(actions::kSteer, -1), "D-pad left");
  EXPECT_EQ(InputActions::Prompt(actions::kPause, 1), "Start");
  feed.controllerButtons[static_cast<int>(GamepadButton::Y)] = false;
  h->Step();
  EXPECT_FALSE(InputActions::ButtonPressedThisFrame(pressed));
  h->TouchBegin(1, {100, 100});
  h->Step();
  EXPECT_EQ(InputActions::lastDevice(), InputDevice::Pointer);
  EXPECT_EQ(InputActions::Prompt(actions::kSteer, -1), "Left / A") << "the pointer's prompts name the keys";
  h->HoldKey("F", true);
  h->Step();
  EXPECT_EQ(InputActions::lastDevice(), InputDevice::Keyboard);
  EXPECT_EQ(InputActions::KeyPressedThisFrame(), "F");
  h->Step();
  EXPECT_EQ(InputActions::KeyPressedThisFrame(), "") << "held, not pressed again";
}

}  // namespace
}  // namespace eng
