#include <algorithm>
// Keys and a controller working a menu: the focus moves by position among the buttons a finger
// could press in the top-most scope, Enter and A click, Escape and B go back, a panel on top
// takes the focus and gives it back, and the focused button is framed on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawItems.h"
#include "engine/ui/UiNavigator.h"

namespace eng::test {
namespace {

// A 1280 x 720 menu: BACK in the top-left corner, a 2 x 2 grid A B / C D with a hidden button
// between A and B and a disabled one between C and D, a slider under the grid, and a panel
// (inactive) whose dim layer covers the menu, with OK and CANCEL side by side.
constexpr const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "FocusScope", "back": "Canvas/Back"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [-500, 300], "sizeDelta": [160, 60]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 100], "sizeDelta": [300, 90]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [60, 90]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [200, 100], "sizeDelta": [300, 90]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "C", "components": [{"type": "RectTransform", "anchoredPosition": [-200, -100], "sizeDelta": [300, 90]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Off", "components": [{"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [60, 90]}, {"type": "Image"}, {"type": "Button", "interactable": false}]},
    {"name": "D", "components": [{"type": "RectTransform", "anchoredPosition": [200, -100], "sizeDelta": [300, 90]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [400, 30]}, {"type": "Image"}, {"type": "Slider", "value": 0.5}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "stretch": 0}, {"type": "Image", "color": "#000000b0"},
        {"type": "FocusScope", "back": "Canvas/Panel/Cancel"}], "children": [
      {"name": "Ok", "components": [{"type": "RectTransform", "anchoredPosition": [-150, 0], "sizeDelta": [240, 80]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Cancel", "components": [{"type": "RectTransform", "anchoredPosition": [150, 0], "sizeDelta": [240, 80]}, {"type": "Image"}, {"type": "Button"}]}
    ]}
  ]}
]})";

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    Json doc = Json::parse(kMenu);
    std::string error;
    h.AddScene("Menu", [doc, &error](Scene& s) { return SceneLoader::LoadSceneJson(doc, "menu", s, &error); });
    ASSERT_TRUE(h.LoadScene("Menu")) << error;
    for (const char* name : {"Back", "A", "B", "C", "D", "Panel/Ok", "Panel/Cancel"})
      Button(name)->onClick.AddListener([this, name] { clicks.push_back(name); });
    // The panel's buttons close it, as a panel's do.
    for (const char* name : {"Panel/Ok", "Panel/Cancel"})
      Button(name)->onClick.AddListener([this] { h.Find("Canvas/Panel")->SetActive(false); });
    h.Step(1);
  }
  void TearDown() override { Application::SetPlatform(RuntimePlatform::Desktop); }

  eng::Button* Button(const std::string& name) { return h.Find("Canvas/" + name)->GetComponent<eng::Button>(); }
  std::string Focused() {
    GameObject* go = UiNavigator::focusedObject();
    return go ? go->name() : "none";
  }
  void Run(const std::string& script) {
    ScriptResult r = ScriptRunner(h).Run(script);
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
  }
  void PressPad(GamepadButton b) {
    h.engine().inputFeed().controllerButtons[static_cast<int>(b)] = true;
    h.Step(1);
    h.engine().inputFeed().controllerButtons[static_cast<int>(b)] = false;
    h.Step(1);
  }

  // Registered before the harness makes its engine, so the engine gets the UI's frame hooks.
  struct Registered {
    Registered() { RegisterEngineTypes(); }
  } registered_;
  Harness h;
  std::vector<std::string> clicks;
};

TEST_F(Navigation, ArrowsMoveByPositionPassingOverHiddenAndDisabledButtons) {
  // The first in reading order that is not the back button has the focus at the start.
  EXPECT_EQ(Focused(), "A");
  struct Move {
    const char* key;
    const char* to;
  };
  const Move moves[] = {
      {"Right", "B"},   // over the hidden button
      {"Right", "B"},   // nothing further right: the focus stays
      {"Down", "D"},    {"Left", "C"},  // over the disabled one
      {"Down", "Volume"}, {"Up", "C"}, {"Up", "A"}, {"Up", "Back"}, {"Down", "A"},
  };
  for (const Move& m : moves) {
    h.PressKey(m.key);
    EXPECT_EQ(Focused(), m.to) << "after " << m.key;
  }
  // The D-pad moves as the arrows do.
  PressPad(GamepadButton::DpadRight);
  EXPECT_EQ(Focused(), "B");
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Navigation, EnterKeypadEnterAndAClickTheFocusedButtonEscapeAndBGoBack) {
  Run("key Return\nkey Right\nkey \"Keypad Enter\"\nexpect focus @Canvas/B\n");
  PressPad(GamepadButton::A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "B"}));
  clicks.clear();
  h.PressKey("Escape");
  PressPad(GamepadButton::B);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back", "Back"}));
  // A disabled back button is not pressed.
  Button("Back")->interactable = false;
  h.PressKey("Escape");
  EXPECT_EQ(clicks.size(), 2u);
  // On a phone the back key is the screen's own; B still goes back.
  Button("Back")->interactable = true;
  Application::SetPlatform(RuntimePlatform::Android);
  h.PressKey("Escape");
  EXPECT_EQ(clicks.size(), 2u);
  PressPad(GamepadButton::B);
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(Navigation, APanelOnTopTakesTheFocusAndGivesItBack) {
  h.PressKey("Right");
  ASSERT_EQ(Focused(), "B");
  h.Find("Canvas/Panel")->SetActive(true);
  h.Step(1);
  EXPECT_EQ(Focused(), "Ok");
  EXPECT_EQ(UiNavigator::Candidates().size(), 2u) << "the menu below the panel's dim layer takes no focus";
  // The arrows stay on the panel, Escape presses its CANCEL, not the menu's BACK.
  for (const char* key : {"Up", "Down", "Left"}) {
    h.PressKey(key);
    EXPECT_EQ(Focused(), "Ok") << key;
  }
  h.PressKey("Right");
  EXPECT_EQ(Focused(), "Cancel");
  h.PressKey("Escape");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Panel/Cancel"}));
  EXPECT_FALSE(h.Find("Canvas/Panel")->activeSelf());
  // Closed: the focus is back on the button that had it.
  EXPECT_EQ(Focused(), "B");
}

TEST_F(Navigation, ASliderTakesLeftAndRightAsItsValue) {
  auto* volume = h.Find("Canvas/Volume")->GetComponent<Slider>();
  Run("key Down\nkey Down\nexpect focus @Canvas/Volume\nkey Right\nkey Right\n");
  EXPECT_NEAR(volume->value(), 0.7f, 1e-4f);
  h.PressKey("Left");
  EXPECT_NEAR(volume->value(), 0.6f, 1e-4f);
  EXPECT_EQ(Focused(), "Volume");
}

TEST_F(Navigation, ButtonsOutsideAnyScopeTakeNoFocus) {
  h.Find("Canvas")->GetComponent<FocusScope>()->SetEnabled(false);
  h.Step(1);
  h.PressKey("Down");
  h.PressKey("Return");
  EXPECT_EQ(Focused(), "none");
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(UiNavigator::highlightShown());
}

TEST_F(Navigation, TheFocusedButtonIsFramedUntilTheMouseIsUsed) {
  // The frame is a rounded ring round the button: its rect holds the button's with a margin of
  // a few pixels (under 20) all round, and it is drawn as a sliced picture.
  auto frameAround = [&](const std::string& name) {
    auto rect = Button(name)->GetComponent<RectTransform>()->screenRect();
    std::vector<UiDrawItem> items;
    CollectUiDrawItems(items);
    int rings = 0;
    for (const UiDrawItem& it : items) {
      if (it.object->transform().parent() != &UiNavigator::highlight()->transform()) continue;
      const UiRect& r = it.rect;
      const float margins[4] = {rect->x - r.x, r.xMax() - rect->xMax(), rect->y - r.y, r.yMax() - rect->yMax()};
      bool around = std::all_of(std::begin(margins), std::end(margins), [](float m) { return m >= 4 && m < 20; });
      rings += around && it.sliceBorderPixels > 0 && it.color.a > 0.9f;
    }
    return rings;
  };
  EXPECT_EQ(frameAround("A"), 1);
  h.PressKey("Right");
  EXPECT_EQ(frameAround("B"), 1);
  EXPECT_EQ(frameAround("A"), 0);
  // A click hides the frame; the next key shows it where the focus is without moving it.
  h.Tap(Button("D")->GetComponent<RectTransform>()->screenRect()->center());
  EXPECT_EQ(clicks, (std::vector<std::string>{"D"}));
  EXPECT_FALSE(UiNavigator::highlightShown());
  h.PressKey("Down");
  EXPECT_TRUE(UiNavigator::highlightShown());
  EXPECT_EQ(Focused(), "B");
  h.PressKey("Down");
  EXPECT_EQ(Focused(), "D");
}

TEST_F(Navigation, WhileTheMouseIsUsedAPanelStillTakesTheFocusAndGivesItBack) {
  // The focus is not kept up frame by frame while the pointer is in use; asked for, or at the
  // next key, it is where it would have been.
  h.PressKey("Right");
  h.Tap(Button("D")->GetComponent<RectTransform>()->screenRect()->center());
  h.Step(2);
  h.Find("Canvas/Panel")->SetActive(true);
  h.Step(2);
  EXPECT_EQ(Focused(), "Ok");
  h.Find("Canvas/Panel")->SetActive(false);
  h.Find("Canvas/B")->SetActive(false);
  h.Step(2);
  EXPECT_EQ(Focused(), "A") << "the focused button went: the scope's first takes it";
  h.Find("Canvas/B")->SetActive(true);
  h.PressKey("Right");  // shows the frame where the focus is
  EXPECT_TRUE(UiNavigator::highlightShown());
  h.PressKey("Right");
  EXPECT_EQ(Focused(), "B");
}

TEST_F(Navigation, AScriptChecksTheFocus) {
  ScriptResult wrong = ScriptRunner(h).Run("expect focus @Canvas/B\n");
  EXPECT_FALSE(wrong.ok);
  EXPECT_EQ(wrong.message, "script:1: expected the focus on @Canvas/B, found it on 'Canvas/A'");
  ScriptResult none = ScriptRunner(h).Run("expect focus none\n");
  EXPECT_EQ(none.message, "script:1: expected no focused button, found 'Canvas/A'");
  ScriptResult bad = ScriptRunner(h).Run("expect focus B\n");
  EXPECT_EQ(bad.message, "script:1: expected 'expect focus @REF|none', got 'expect focus B'");
}

}  // namespace
}  // namespace eng::test
