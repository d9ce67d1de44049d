// The window's event pump: real SDL events in, the plain per-frame WindowEvents out.
// Runs on SDL's offscreen video driver, so no display is needed.
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// POSIX leaves this declaration to the program; posix_spawn further down passes it on, so the X
// server inherits this process's environment.
extern char** environ;

namespace eng {
namespace {

// Gives each test a fresh 320x200 window. The helpers put hand-made SDL events on SDL's own queue,
// and the next PollEvents turns whatever is queued into one frame of WindowEvents. Results are
// held by reference, so the tests finish reading one before they poll again.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = eng::Window::Create({.title = "test", .width = 320, .height = 200, .vsync = false,
                              .videoDriver = "offscreen"},
                             error);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a null
    // window.
    ASSERT_TRUE(window_) << "cannot open a window on SDL's offscreen driver: " << error;
    window_->PollEvents();  // drain start-up events
  }

  // The event is taken by value, so stamping it leaves the caller's copy alone and the caller can
  // push it again. SDL_PushEvent returns 0 for an event that a filter dropped, so comparing with 1
  // catches that as well as an error. The ASSERT leaves only this helper; the calling test runs
  // on.
  static void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Only the keycode is filled in and the scancode stays zero, so the names the tests look for
  // have to come from the keycode.
  static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    Push(e);
  }
  // x and y are fractions of the window measured from its top left corner, as SDL reports fingers,
  // not pixels. The touch device is the same for every finger, so the finger id alone tells them
  // apart.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void SendWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }
  // Returns null when no touch has that id. The pointer leads into ev.touches, so it is good only
  // while that list stays unchanged.
  const TouchPoint* Touch(const WindowEvents& ev, std::int64_t id) {
    for (const auto& t : ev.touches)
      if (t.id == id) return &t;
    return nullptr;
  }

  std::unique_ptr<eng::Window> window_;
};

TEST_F(WindowTest, KeysGoDownStayHeldAndComeUpByName) {
  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYDOWN, SDLK_F11);
  Key(SDL_KEYDOWN, SDLK_SPACE);
  // The four presses were queued before this single poll, so they have to arrive together in one
  // frame.
  const WindowEvents& e1 = window_->PollEvents();
  for (const char* k : {"A", "Escape", "F11", "Space"}) {
    EXPECT_TRUE(e1.KeyDown(k)) << k;
    EXPECT_TRUE(e1.KeyHeld(k)) << k;
  }
  Key(SDL_KEYDOWN, SDLK_a, true);  // auto-repeat is not a new press
  const WindowEvents& e2 = window_->PollEvents();
  EXPECT_FALSE(e2.KeyDown("A"));
  EXPECT_TRUE(e2.KeyHeld("A"));
  Key(SDL_KEYUP, SDLK_a);
  Key(SDL_KEYDOWN, SDLK_AC_BACK);  // the phone's back key
  const WindowEvents& e3 = window_->PollEvents();
  EXPECT_TRUE(e3.KeyUp("A"));
  EXPECT_FALSE(e3.KeyHeld("A"));
  EXPECT_TRUE(e3.KeyDown("Escape") || e3.KeyHeld("Escape"));
}

TEST_F(WindowTest, MouseUsesPixelsFromTheBottomLeft) {
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 10;
  m.motion.y = 20;
  Push(m);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 10;
  b.button.y = 20;
  Push(b);
  const WindowEvents& e1 = window_->PollEvents();
  // SDL counts rows from the top and the engine from the bottom: row 20 of 200 becomes 200 - 1 -
  // 20 = 179, and the top row 0 would become 199.
  EXPECT_EQ(e1.mousePosition, (Vec2{10, 200 - 1 - 20}));
  EXPECT_TRUE(e1.mouseDown[0]);
  EXPECT_TRUE(e1.mouseHeld[0]);
  EXPECT_FALSE(e1.mouseDown[1]);
  const WindowEvents& e2 = window_->PollEvents();
  EXPECT_FALSE(e2.mouseDown[0]);
  EXPECT_TRUE(e2.mouseHeld[0]);
  // The button and position are kept from the press. The state field was never set, not even for
  // the press, so the window has to tell down from up by the event type.
  b.type = SDL_MOUSEBUTTONUP;
  Push(b);
  const WindowEvents& e3 = window_->PollEvents();
  EXPECT_TRUE(e3.mouseUp[0]);
  EXPECT_FALSE(e3.mouseHeld[0]);
}

TEST_F(WindowTest, TouchesGoThroughTheirPhasesFrameByFrame) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  const WindowEvents& e1 = window_->PollEvents();
  ASSERT_TRUE(Touch(e1, 7));
  EXPECT_EQ(Touch(e1, 7)->phase, TouchPhase::Began);
  // 0.5 * 320 = 160 across and (1 - 0.25) * 200 = 150 up. Unlike the mouse there is no - 1,
  // because a finger's place is a fraction of the height and not a pixel row.
  EXPECT_EQ(Touch(e1, 7)->position, (Vec2{160, 150}));

  Finger(SDL_FINGERMOTION, 7, 0.75f, 0.25f);
  const WindowEvents& e2 = window_->PollEvents();
  EXPECT_EQ(Touch(e2, 7)->phase, TouchPhase::Moved);
  // The finger went from 0.5 to 0.75 of the width, and 0.25 * 320 = 80 pixels.
  EXPECT_EQ(Touch(e2, 7)->delta, (Vec2{80, 0}));

  // Nothing was queued for this poll: a resting finger stays in the list without any event of its
  // own.
  EXPECT_EQ(Touch(window_->PollEvents(), 7)->phase, TouchPhase::Stationary);

  Finger(SDL_FINGERUP, 7, 0.75f, 0.25f);
  EXPECT_EQ(Touch(window_->PollEvents(), 7)->phase, TouchPhase::Ended);
  // An ended touch is shown for one frame and is gone on the next.
  EXPECT_FALSE(Touch(window_->PollEvents(), 7));

  // A tap that starts and ends within one frame still shows both phases.
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  EXPECT_EQ(Touch(window_->PollEvents(), 8)->phase, TouchPhase::Began);
  // No event was queued since the last poll, so the finger-up must have been held back from the
  // frame before; reported at once it would have hidden Began.
  EXPECT_EQ(Touch(window_->PollEvents(), 8)->phase, TouchPhase::Ended);
  EXPECT_FALSE(Touch(window_->PollEvents(), 8));
}

TEST_F(WindowTest, LosingFocusReleasesKeysAndCancelsTouches) {
  Key(SDL_KEYDOWN, SDLK_w);
  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  window_->PollEvents();
  // No key-up or finger-up is pushed for W or finger 3. The window has to produce both itself, or
  // the key would stay held after the focus is gone.
  SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const WindowEvents& e = window_->PollEvents();
  EXPECT_TRUE(e.focusLost);
  EXPECT_TRUE(e.KeyUp("W"));
  EXPECT_TRUE(e.keysHeld.empty());
  ASSERT_TRUE(Touch(e, 3));
  EXPECT_EQ(Touch(e, 3)->phase, TouchPhase::Canceled);
  EXPECT_TRUE(window_->PollEvents().touches.empty());
}

TEST_F(WindowTest, QuitFullscreenAndResizeAreReported) {
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  // Quit belongs to the frame that received it and does not stick, as the second poll shows.
  EXPECT_TRUE(window_->PollEvents().quit);
  EXPECT_FALSE(window_->PollEvents().quit);

  window_->ToggleFullscreen();
  EXPECT_TRUE(window_->IsFullscreen());
  window_->ToggleFullscreen();
  EXPECT_FALSE(window_->IsFullscreen());

  // The two sides trade places, so a mix-up of width and height would show.
  window_->SetSize(200, 320);  // turned to portrait
  const WindowEvents& e = window_->PollEvents();
  EXPECT_EQ(window_->DrawableWidth(), 200);
  EXPECT_EQ(window_->DrawableHeight(), 320);
  EXPECT_EQ(e.width, 200);
  EXPECT_EQ(e.height, 320);
}

TEST_F(WindowTest, GameControllersArePluggedInAndOutWithAxesAndButtons) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  // One bit for each axis or button the pad has: 6 axes give 0x3F, and the 15 buttons up to the
  // D-pad's right give 0x7FFF.
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
  desc.name = "Test Pad";
  // The offscreen window never has focus; let the pad's input through anyway.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // This is SDL's device index, needed again to open and detach the pad. The id the window reports
  // is read separately below and is the one expected when the pad goes.
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  const WindowEvents& plugged = window_->PollEvents();
  ASSERT_EQ(plugged.gamepadsAdded.size(), 1u);
  ASSERT_EQ(plugged.gamepads.size(), 1u);
  const int id = plugged.gamepads[0].id;
  EXPECT_EQ(plugged.gamepadsAdded[0], id);

  // A handle of the test's own, used to work the virtual pad. Values set through it take effect at
  // SDL's next joystick update, which comes with the next poll.
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_TRUE(stick) << SDL_GetError();
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  const WindowEvents& pressed = window_->PollEvents();
  ASSERT_EQ(pressed.gamepads.size(), 1u);
  const GamepadState& pad = pressed.gamepads[0];
  EXPECT_TRUE(pad.WentDown("A"));
  EXPECT_TRUE(pad.Held("A"));
  // SDL's stick axes are negative upwards, so -32767 has to come out as +1.
  EXPECT_NEAR(pad.Axis(GamepadAxis::LeftY), 1.0f, 1e-3f);
  EXPECT_NEAR(pad.Axis(GamepadAxis::TriggerRight), 1.0f, 1e-3f);
  EXPECT_NEAR(pad.Axis(GamepadAxis::LeftX), 0.0f, 1e-3f);

  EXPECT_FALSE(window_->PollEvents().gamepads[0].WentDown("A"));
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  const WindowEvents& released = window_->PollEvents();
  EXPECT_FALSE(released.gamepads[0].Held("A"));
  EXPECT_EQ(released.gamepads[0].wentUp, std::vector<std::string>{"A"});

  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  const WindowEvents& unplugged = window_->PollEvents();
  EXPECT_EQ(unplugged.gamepadsRemoved, std::vector<int>{id});
  EXPECT_TRUE(unplugged.gamepads.empty());
}

TEST_F(WindowTest, RendersIntoTheWindowFramebuffer) {
  std::string error;
  auto renderer = GlRenderer::Create({}, error);
  ASSERT_TRUE(renderer) << error;
  window_->BeginFrame();
  RenderList list;
  list.clearColor = Color::Green();
  UiQuadDraw q;
  q.rect = {0, 0, 160, 200};
  q.color = Color::Red();
  list.AddQuad(q);
  renderer->Render(list, window_->DrawableWidth(), window_->DrawableHeight());
  // Read before SwapBuffers, since the back buffer's contents are undefined after a swap.
  auto px = GlRenderer::ReadPixels(0, 0, window_->DrawableWidth(), window_->DrawableHeight());
  ASSERT_EQ(px.size(), 320u * 200u * 4u);
  // Rows are 320 pixels of 4 bytes, so (10, 100) starts at byte (100 * 320 + 10) * 4 = 128040. The
  // red quad ends at x = 160, so x = 10 lies in it and x = 300 shows the green clear colour.
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 320 + x) * 4]; };
  EXPECT_GT(at(10, 100)[0], 250);
  EXPECT_LT(at(10, 100)[1], 5);
  EXPECT_GT(at(300, 100)[1], 250);
  EXPECT_LT(at(300, 100)[0], 5);
  window_->SwapBuffers();
}

// A display with no window manager (a bare X server): SDL takes a fullscreen request as done
// and reports the display's size, though the window never changes. The window must keep
// drawing at its real size and say it is not fullscreen.
TEST(WindowOnBareX, FullscreenThatNoWindowManagerCarriesOutLeavesTheWindowAsItIs) {
  if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb to stand for a bare display";
  // Between 140 and 189, taken from the process id so that test processes running side by side
  // seldom pick the same display.
  const int display = 140 + static_cast<int>(getpid() % 50);
  std::string name = ":" + std::to_string(display), screen = "1600x900x24";
  // posix_spawn wants pointers to writable chars, hence arrays and not literals; the list must end
  // in a null pointer.
  char prog[] = "/usr/bin/Xvfb", tcp[] = "-nolisten", tcpArg[] = "tcp", scr[] = "-screen", zero[] = "0";
  char* argv[] = {prog, name.data(), tcp, tcpArg, scr, zero, screen.data(), nullptr};
  pid_t server = 0;
  ASSERT_EQ(posix_spawn(&server, prog, nullptr, nullptr, argv, environ), 0);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  // The socket appears once the server listens. The wait is at most 300 * 10 ms = 3 s; after that
  // the window creation below reports the failure.
  for (int i = 0; i < 300 && !std::filesystem::exists(socket); ++i) SDL_Delay(10);
  const char* before = std::getenv("DISPLAY");
  // Copied because setenv may invalidate the string getenv returned. An unset variable is
  // remembered through the null pointer, which keeps it distinct from an empty one.
  const std::string kept = before ? before : "";
  setenv("DISPLAY", name.c_str(), 1);
  {
    std::string error;
    auto window = Window::Create({.title = "bare", .width = 1280, .height = 720, .vsync = false, .videoDriver = "x11"}, error);
    // A branch and not an ASSERT: returning early would leave DISPLAY changed and the server
    // running. The enclosing block also destroys the window before the server is stopped.
    if (window) {
      window->PollEvents();
      window->SetFullscreen(true);
      // Asked before any poll, while the request may still be pending: even then the window must
      // not claim a size it does not have.
      EXPECT_FALSE(window->IsFullscreen());
      EXPECT_EQ(window->DrawableWidth(), 1280) << "the picture would be laid out for a size the window never got";
      // Polling is what lets the request settle; it gets at most 100 * 20 ms = 2 s.
      for (int i = 0; i < 100 && window->FullscreenPending(); ++i) {
        window->PollEvents();
        SDL_Delay(20);
      }
      EXPECT_FALSE(window->FullscreenPending()) << "the request was never settled";
      EXPECT_FALSE(window->IsFullscreen());
      EXPECT_EQ(window->DrawableWidth(), 1280);
      EXPECT_EQ(window->DrawableHeight(), 720);
    } else {
      ADD_FAILURE() << "no window on the bare display: " << error;
    }
  }
  if (before)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
  kill(server, SIGTERM);
  // Reaps the child, which would otherwise stay a zombie until the test process exits.
  waitpid(server, nullptr, 0);
}

}  // namespace
}  // namespace eng
