// The on-screen driving buttons of a level show for the touch screen and the mouse only: keys
// or a controller hide them (letting go of what they held) and the next touch brings them
// back; on a phone they always show. The level's readouts beside them stay.
#include <gtest/gtest.h>

#include "MissionFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputActions.h"
#include "engine/ui/RectTransform.h"
#include "kits/vehicles/TouchControl.h"

namespace missiontest {
namespace {

class TouchControlsShown : public GameScenes {
 protected:
  std::vector<kits::TouchControl*> Buttons() { return eng::GameObject::FindObjectsOfType<kits::TouchControl>(true); }
  int Showing() {
    int n = 0;
    for (auto* b : Buttons()) n += b->gameObject().activeInHierarchy();
    return n;
  }
  eng::Vec2 CentreOf(kits::TouchControl& b) {
    auto r = b.gameObject().GetComponent<eng::RectTransform>()->screenRect();
    return r ? r->center() : eng::Vec2{};
  }
};

TEST_F(TouchControlsShown, KeysAndTheControllerHideThemAndATouchBringsThemBack) {
  Record(1, 1);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(2);
  const int all = Showing();
  ASSERT_GE(all, 5) << "the road level's buttons show before any key";
  kits::TouchControl* brake = nullptr;
  for (auto* b : Buttons())
    if (b->action == eng::actions::kBrake && b->gameObject().activeInHierarchy()) brake = b;
  ASSERT_TRUE(brake);
  h.TouchBegin(1, CentreOf(*brake));
  h.Step(2);
  ASSERT_FLOAT_EQ(eng::InputActions::GetAxis(eng::actions::kBrake), 1.0f);

  h.PressKey("Up");
  h.Step();
  EXPECT_EQ(Showing(), 0);
  EXPECT_FLOAT_EQ(eng::InputActions::GetAxis(eng::actions::kBrake), 0.0f) << "a hidden button holds nothing";
  h.TouchEnd(1);
  h.Step();
  h.TouchBegin(2, {640, 360});
  h.Step(2);
  h.TouchEnd(2);
  EXPECT_EQ(Showing(), all);

  h.engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::A)] = true;
  h.Step(2);
  h.engine().inputFeed().controllerButtons[static_cast<int>(eng::GamepadButton::A)] = false;
  EXPECT_EQ(Showing(), 0);
  h.MouseDown({640, 360});
  h.Step(2);
  h.MouseUp();
  EXPECT_EQ(Showing(), all) << "the mouse is a pointer too";
}

TEST_F(TouchControlsShown, OnAPhoneTheyAlwaysShow) {
  Record(1, 1);
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  ASSERT_TRUE(h.LoadScene("GamePlay"));
  h.Step(2);
  const int all = Showing();
  h.PressKey("Up");
  h.Step(2);
  EXPECT_GE(all, 5);
  EXPECT_EQ(Showing(), all);
  eng::Application::SetPlatform(eng::RuntimePlatform::Desktop);
}

}  // namespace
}  // namespace missiontest
