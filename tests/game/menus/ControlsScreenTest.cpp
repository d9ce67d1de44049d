// The settings' quality row and the controls screen on the real main menu: a line rebound by
// clicking it and pressing the new key or button, a clash named, Escape keeping the old key,
// defaults restored, and the next launch showing and using what the player chose.
#include <gtest/gtest.h>

#include "engine/core/Graphics.h"
#include "engine/core/InputActions.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiNavigator.h"
#include "game/menus/SettingsPanel.h"
#include "MenusFixture.h"

namespace menustest {
namespace {

constexpr const char* kRows = "Canvas/ControlsScreen/Panel/Card";

class ControlsScreenTest : public MenusTest {
 protected:
  void OpenControls() {
    eng::PlayerPrefs::SetInt("IsFirsttime", 1);
    Load("MainMenu");
    Run("frames 1\npress SettingsPanel.Open\nframes 1\ntap @Canvas/Settings/Card/Controls\nframes 1\n"
        "expect active @Canvas/ControlsScreen/Panel\n");
  }
  std::string Row(const std::string& column, const std::string& line, const std::string& part) {
    return std::string(kRows) + "/" + column + "/" + line + "/" + part;
  }
};

TEST_F(ControlsScreenTest, ALineIsReboundByItsNewKeyOrButtonAndTheNextLaunchKeepsIt) {
  OpenControls();
  Run("expect text @" + Row("Left", "handbrake+", "Keys/Label") + " \"Space\"\n" +
      "expect text @" + Row("Left", "handbrake+", "Pad/Label") + " \"X\"\n" +
      "expect text @" + Row("Right", "thrust+", "Pad/Label") + " \"Right trigger\"\n" +
      "expect text @" + std::string(kRows) + "/Status \"Click a key or button to change it.\"\n");
  // Click, then the new key: the brake takes Space, which the handbrake and the jump share.
  Run("tap @" + Row("Left", "brake+", "Keys") + "\nframes 1\n" +
      "expect text @" + Row("Left", "brake+", "Keys/Label") + " \"press a key\"\n" +
      "key Space\nframes 1\n" +
      "expect text @" + Row("Left", "brake+", "Keys/Label") + " \"Space\"\n" +
      "expect text @" + Row("Left", "handbrake+", "Label") + " \"Handbrake (!)\"\n" +
      "expect text @" + std::string(kRows) + "/Status \"Brake / reverse shares a key or button with Handbrake, Jump\"\n");
  // Escape gives up and keeps the old key; the press that ends a wait does not close the screen.
  Run("tap @" + Row("Left", "steer-", "Keys") + "\nframes 1\nkey Escape\nframes 1\n" +
      "expect text @" + Row("Left", "steer-", "Keys/Label") + " \"Left / A\"\n" +
      "expect active @Canvas/ControlsScreen/Panel\n");
  // A controller button for a line.
  Run("tap @" + Row("Right", "yaw+", "Pad") + "\nframes 1\n");
  h->engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::B)] = true;
  Run("frames 1\n");
  h->engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::B)] = false;
  Run("frames 1\nexpect text @" + Row("Right", "yaw+", "Pad/Label") + " \"B\"\n" +
      "tap @" + Row("Left", "run+", "Keys") + "\nframes 1\nkey R\nframes 1\n");

  Relaunch();
  OpenControls();
  Run("expect text @" + Row("Left", "brake+", "Keys/Label") + " \"Space\"\n" +
      "expect text @" + Row("Left", "run+", "Keys/Label") + " \"R\"\n" +
      "expect text @" + Row("Right", "yaw+", "Pad/Label") + " \"B\"\n" +
      "expect text @" + Row("Left", "jump+", "Label") + " \"Jump (!)\"\n");
  EXPECT_EQ(eng::InputActions::KeysOf(eng::actions::kRun, 1), std::vector<std::string>{"R"});
  // Back to the defaults, also for the launch after; Escape then leaves the screen.
  Run("tap @" + std::string(kRows) + "/Defaults\nframes 1\n" +
      "expect text @" + Row("Left", "brake+", "Keys/Label") + " \"Down / S\"\n" +
      "expect text @" + Row("Left", "jump+", "Label") + " \"Jump\"\n" +
      "key Escape\nframes 1\nexpect inactive @Canvas/ControlsScreen/Panel\n");
  Relaunch();
  OpenControls();
  Run("expect text @" + Row("Left", "run+", "Keys/Label") + " \"Left Shift\"\n");
}

TEST_F(ControlsScreenTest, TheQualityRowCyclesThePresetsAtOnceAndIsKept) {
  eng::PlayerPrefs::SetInt("IsFirsttime", 1);
  Load("MainMenu");
  const std::string autoText =
      std::string("QUALITY: AUTO (") + (eng::Graphics::softwareRasteriser() ? "LOW" : "HIGH") + ")";
  Run("frames 1\npress SettingsPanel.Open\nframes 1\nexpect text @Canvas/Settings/Card/Quality \"" + autoText + "\"\n" +
      "tap @Canvas/Settings/Card/Quality\nframes 1\nexpect text @Canvas/Settings/Card/Quality \"QUALITY: LOW\"\n");
  EXPECT_EQ(eng::Graphics::settings().preset, eng::GraphicsPreset::Low);
  Run("tap @Canvas/Settings/Card/Quality\nframes 1\ntap @Canvas/Settings/Card/Quality\nframes 1\n"
      "expect text @Canvas/Settings/Card/Quality \"QUALITY: HIGH\"\n");
  EXPECT_EQ(eng::Graphics::settings().msaaSamples, eng::Graphics::SettingsFor(eng::GraphicsPreset::High, false).msaaSamples);
  Relaunch();
  eng::PlayerPrefs::SetInt("IsFirsttime", 1);
  Load("MainMenu");
  Run("frames 1\npress SettingsPanel.Open\nframes 1\nexpect text @Canvas/Settings/Card/Quality \"QUALITY: HIGH\"\n"
      "tap @Canvas/Settings/Card/Quality\nframes 1\nexpect text @Canvas/Settings/Card/Quality \"" + autoText + "\"\n");
}

TEST_F(ControlsScreenTest, TheWindowRowOffersTheSizesThatFitTheDisplayAndIsKept) {
  struct Restore {
    ~Restore() {
      eng::Screen::SetDisplaySize(0, 0);
      eng::Screen::RequestWindowSize(0, 0);
    }
  } restore;
  eng::Screen::SetDisplaySize(1700, 1000);  // 1920 x 1080 and more do not fit
  eng::Screen::RequestWindowSize(1280, 720);
  eng::PlayerPrefs::SetInt("IsFirsttime", 1);
  Load("MainMenu");
  const std::string row = "@Canvas/Settings/Card/Window";
  Run("frames 1\npress SettingsPanel.Open\nframes 1\nexpect text " + row + " \"WINDOW: 1280 x 720\"\n" +
      "tap " + row + "\nframes 1\nexpect text " + row + " \"WINDOW: 1600 x 900\"\n");
  EXPECT_EQ(eng::Screen::requestedWindowWidth(), 1600) << "asked of the window at once";
  EXPECT_EQ(eng::Screen::requestedWindowHeight(), 900);
  Run("tap " + row + "\nframes 1\nexpect text " + row + " \"WINDOW: 960 x 540\"\n" +
      "tap " + row + "\nframes 1\nexpect text " + row + " \"WINDOW: 1280 x 720\"\n" +
      "tap " + row + "\nframes 1\n");
  Relaunch();
  int width = 0, height = 0;
  ASSERT_TRUE(game::SettingsPanel::StoredWindowSize(width, height)) << "the next launch opens its window at it";
  EXPECT_EQ(width, 1600);
  EXPECT_EQ(height, 900);
  // A width that is not one of the sizes (an edited file) is not used.
  eng::PlayerPrefs::SetInt(game::SettingsPanel::kWindowWidth, 777);
  EXPECT_FALSE(game::SettingsPanel::StoredWindowSize(width, height));
  EXPECT_TRUE(h->LogContains("window width 777 is not one of the offered sizes"));
}

TEST_F(ControlsScreenTest, WhileALineWaitsForItsKeyTheArrowsAndEnterAreThatKey) {
  OpenControls();
  // By keys alone: the focus goes down the first column to the brake line's keys, Enter
  // starts the wait, and the next key, an arrow, is the new binding, not a focus move.
  const std::string brake = Row("Left", "brake+", "Keys");
  bool there = false;
  for (int i = 0; i < 40 && !there; ++i) {
    eng::GameObject* f = eng::UiNavigator::focusedObject();
    if (f && f->name() == "Keys" && f->transform().parent() && f->transform().parent()->gameObject().name() == "brake+") {
      there = true;
      break;
    }
    Run("key Down\nframes 1\n");
  }
  ASSERT_TRUE(there) << "the arrows reach the brake line's keys";
  Run("key Return\nframes 1\nexpect text @" + brake + "/Label \"press a key\"\n" +
      "key Up\nframes 1\nexpect text @" + brake + "/Label \"Up\"\n" + "expect focus @" + brake + "\n" +
      "expect active @Canvas/ControlsScreen/Panel\n");
}

}  // namespace
}  // namespace menustest
