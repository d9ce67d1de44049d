// Named input actions from keys, gamepad and held on-screen values, and the one pointer stream
// for mouse and touch, through the harness's injected input.
#include <gtest/gtest.h>

#include "engine/core/InputActions.h"
#include "engine/core/Pointer.h"
#include "engine/testing/Harness.h"

namespace eng {
namespace {

class InputActionsTest : public ::testing::Test {
 protected:
  Harness h;
};

TEST_F(InputActionsTest, KeysDriveTheirActionsWithEdgesOnce) {
  h.HoldKey("D", true);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), 1.0f);
  EXPECT_TRUE(InputActions::GetDown(actions::kSteer));
  h.Step();
  EXPECT_TRUE(InputActions::Get(actions::kSteer));
  EXPECT_FALSE(InputActions::GetDown(actions::kSteer));
  h.HoldKey("D", false);
  h.HoldKey("Left", true);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), -1.0f);
  h.HoldKey("Left", false);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), 0.0f);
  EXPECT_TRUE(InputActions::GetUp(actions::kSteer));
  // The back key is an action too.
  h.HoldKey("Escape", true);
  h.Step();
  EXPECT_TRUE(InputActions::GetDown(actions::kBack));
  h.HoldKey("Escape", false);
  EXPECT_FLOAT_EQ(InputActions::GetAxis("no such action"), 0.0f);
}

TEST_F(InputActionsTest, GamepadAxesHaveADeadZoneAndOneSidedActionsDropNegatives) {
  auto& feed = h.engine().inputFeed();
  feed.axes[static_cast<int>(GamepadAxis::LeftX)] = 0.1f;  // inside the dead zone
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), 0.0f);
  feed.axes[static_cast<int>(GamepadAxis::LeftX)] = -1.0f;
  feed.axes[static_cast<int>(GamepadAxis::LeftY)] = -0.575f;  // stick pulled back halfway
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), -1.0f);
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 0.0f);
  EXPECT_NEAR(InputActions::GetAxis(actions::kBrake), 0.5f, 1e-4);
  EXPECT_NEAR(InputActions::GetAxis(actions::kPitch), 0.5f, 1e-4);  // pulling back lifts the nose
  feed.axes[static_cast<int>(GamepadAxis::RightTrigger)] = 1.0f;
  feed.controllerButtons[static_cast<int>(GamepadButton::X)] = true;
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 1.0f);
  EXPECT_TRUE(InputActions::Get(actions::kHandbrake));
}

TEST_F(InputActionsTest, HeldValuesFromSeveralSourcesAndRebinding) {
  InputActions::SetHeld(actions::kThrottle, 1, 1.0f);
  InputActions::SetHeld(actions::kThrottle, 2, 0.6f);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 1.0f);
  InputActions::SetHeld(actions::kThrottle, 1, 0.0f);  // one button let go, the other holds
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 0.6f);
  InputActions::ReleaseAll(2);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 0.0f);

  InputBinding horn;
  horn.positiveKeys = {"H"};
  horn.bipolar = false;
  InputActions::Bind("horn", horn);
  h.HoldKey("H", true);
  h.Step();
  EXPECT_TRUE(InputActions::Get("horn"));
  InputActions::SetHeld("horn", 7, 5.0f);  // out of range: clamped
  h.HoldKey("H", false);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis("horn"), 1.0f);
}

TEST(InputActionsEngines, EveryEngineStartsWithDefaultsAndNothingHeld) {
  {
    Harness h;
    InputActions::Bind(actions::kSteer, InputBinding{});
    InputActions::SetHeld(actions::kThrottle, 1, 1.0f);
    h.Step();
  }
  Harness h;
  h.HoldKey("Right", true);
  h.Step();
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kSteer), 1.0f);
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 0.0f);
}

TEST_F(InputActionsTest, MouseAndTouchFormOnePointerStream) {
  EXPECT_FALSE(Pointer::Primary());
  h.MouseDown({100, 50});
  h.Step();
  auto p = Pointer::Primary();
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->isMouse());
  EXPECT_EQ(p->phase, TouchPhase::Began);
  h.MouseMove({130, 50});
  h.Step();
  p = Pointer::Primary();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(p->delta.x, 30.0f);
  h.Step();
  EXPECT_EQ(Pointer::Primary()->phase, TouchPhase::Stationary);
  h.MouseUp();
  h.Step();
  p = Pointer::Primary();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->phase, TouchPhase::Ended);
  EXPECT_FALSE(p->pressed());
  h.Step();
  EXPECT_FALSE(Pointer::Primary());

  // A finger comes first, as the one a one-finger screen follows.
  h.MouseDown({5, 5});
  h.TouchBegin(0, {200, 300});
  h.Step();
  auto all = Pointer::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(Pointer::Primary()->id, 0);
  EXPECT_EQ(Pointer::Primary()->phase, TouchPhase::Began);
  h.TouchMove(0, {200, 340});
  h.Step();
  EXPECT_EQ(Pointer::Primary()->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Pointer::Primary()->position.y, 340.0f);
  h.TouchEnd(0);
  h.MouseUp();
  h.Step();
  EXPECT_EQ(Pointer::Primary()->phase, TouchPhase::Ended);
}


// A key let go in another window never reaches the game: whatever was held when the focus
// went is released at once and stays released until the device lets it go and presses again.
TEST_F(InputActionsTest, LosingFocusReleasesEverythingUntilPressedAgain) {
  auto& feed = h.engine().inputFeed();
  h.HoldKey("Up", true);
  h.MouseDown({100, 100});
  h.TouchBegin(3, {50, 60});
  feed.axes[static_cast<int>(GamepadAxis::LeftX)] = 1.0f;
  feed.controllerButtons[static_cast<int>(GamepadButton::X)] = true;
  InputActions::SetHeld(actions::kBrake, 9, 1.0f);  // an on-screen pedal under the finger
  h.Step();
  ASSERT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 1.0f);
  ASSERT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);

  // The window still reports everything held (its releases went to the other window).
  h.SetFocus(false);
  h.Step();
  EXPECT_TRUE(Input::GetKeyUp("Up"));
  EXPECT_TRUE(InputActions::GetUp(actions::kThrottle));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  for (const char* action : {actions::kThrottle, actions::kSteer, actions::kBrake, actions::kHandbrake})
    EXPECT_FLOAT_EQ(InputActions::GetAxis(action), 0.0f) << action;
  // Keys pressed while another window has the focus are not the game's either.
  h.HoldKey("Space", true);
  h.Step(30);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey("Up") || Input::GetKey("Space") || Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetControllerButton(static_cast<int>(GamepadButton::X)));
  EXPECT_FLOAT_EQ(Input::GetAxis(static_cast<int>(GamepadAxis::LeftX)), 0.0f);

  // Focus back with the stale state still reported: nothing comes back by itself.
  h.SetFocus(true);
  h.Step(5);
  EXPECT_FLOAT_EQ(InputActions::GetAxis(actions::kThrottle), 0.0f);
  EXPECT_FALSE(Input::GetKey("Space") || Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis(static_cast<int>(GamepadAxis::LeftX)), 0.0f);
  // Let go and pressed again with the focus: live again.
  h.HoldKey("Up", false);
  h.MouseUp();
  feed.axes[static_cast<int>(GamepadAxis::LeftX)] = 0.0f;
  h.Step();
  h.HoldKey("Up", true);
  h.MouseDown({100, 100});
  feed.axes[static_cast<int>(GamepadAxis::LeftX)] = -1.0f;
  h.Step();
  EXPECT_TRUE(InputActions::GetDown(actions::kThrottle));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::GetAxis(static_cast<int>(GamepadAxis::LeftX)), -1.0f);
  EXPECT_FALSE(Input::GetKey("Space"));  // still down in the feed, but pressed elsewhere
  EXPECT_EQ(Input::touchCount(), 0);     // so is the finger that was cancelled
}

}  // namespace
}  // namespace eng
