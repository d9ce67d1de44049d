// The desktop frontend around a running engine: input from the window reaches the game,
// closing quits, the window turns with the game's orientation, F3 and F11, focus and sound.
// Runs on SDL's offscreen video driver and the dummy sound driver: no display needed.
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Graphics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/DesktopFrontend.h"
#include "engine/render/GameAudio.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/InputBridge.h"
#include "engine/render/Png.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Window.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <chrono>

#include <SDL.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

/// Records what the game saw of the input, frame by frame.
class InputProbe : public Component {
 public:
  // Running totals rather than flags for the current frame, so a test can step several frames and
  // still see an event that lasted only one. A press reported twice would show as 2.
  int escapeDowns = 0, mouseDowns = 0, mouseUps = 0, frames = 0;
  Vec3 lastMouse;
  void Update() override {
    ++frames;
    if (Input::GetKeyDown("Escape")) ++escapeDowns;
    if (Input::GetMouseButtonDown(0)) ++mouseDowns;
    if (Input::GetMouseButtonUp(0)) ++mouseUps;
    lastMouse = Input::mousePosition();
  }
};

// Takes the event by value so that it can stamp the time on its own copy. SDL_PushEvent returns 1
// only when the event was queued; 0 means a filter dropped it. A failed ASSERT here leaves just
// this helper, so the test is marked failed but runs on.
void Push(SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
// Only the keycode and the pressed state are filled in. The scancode stays zero, so code that
// reads scancodes would not see these keys.
void Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  Push(e);
}
void Tap(SDL_Keycode key) {
  Key(SDL_KEYDOWN, key);
  Key(SDL_KEYUP, key);
}
void WindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  Push(e);
}

// Puts a real frontend around a harness engine. Tests queue SDL events and then call h->Step; the
// attached frontend takes the events in during those frames, feeds the game and draws. Nothing a
// test pushes has an effect before the next step.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quit request is shared by the whole process, so one left by an earlier test must not
    // reach this one.
    Application::ClearQuitRequest();
    std::string error;
    DesktopParams p;
    p.width = 320;
    p.height = 180;
    p.vsync = false;
    p.videoDriver = "offscreen";
    p.audioDriver = "dummy";
    // Read before Open, so that the later difference counts the windows opened for this test
    // alone.
    windowsBefore = DesktopFrontend::windowsOpened();
    frontend = DesktopFrontend::Open(p, error);
    // When this fails GoogleTest skips the test body but still calls TearDown, which is why
    // TearDown checks frontend before using it.
    ASSERT_TRUE(frontend) << "cannot open the frontend on SDL's offscreen driver: " << error;
    HarnessOptions o;
    o.width = 320;
    o.height = 180;
    h = std::make_unique<Harness>(o);
    h->AddScene("Probe", [this](Scene& s) {
      // The scene owns the probe. Loading the scene again runs this builder again and points probe
      // at the new component.
      probe = GameObject::CreateIn(&s, "Probe")->AddComponent<InputProbe>();
      return true;
    });
    ASSERT_TRUE(h->LoadScene("Probe"));
    frontend->Attach(h->engine(), /*feedInput=*/true);
  }
  void TearDown() override {
    // The frontend lets go of the engine while both still exist; only then is the harness
    // destroyed, and the window last.
    if (frontend) frontend->Detach();
    h.reset();
    frontend.reset();
    Application::ClearQuitRequest();
  }

  std::unique_ptr<DesktopFrontend> frontend;
  std::unique_ptr<Harness> h;
  InputProbe* probe = nullptr;
  int windowsBefore = 0;
};

TEST_F(Desktop, KeysAndClicksFromTheWindowReachTheGame) {
  h->Step(1);
  Tap(SDLK_ESCAPE);  // down and up between two frames: still one press
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 40;
  down.button.y = 30;  // from the top, in window units
  Push(down);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Push(up);
  h->Step(4);
  EXPECT_EQ(probe->escapeDowns, 1);
  EXPECT_EQ(probe->mouseDowns, 1) << "a click within one frame is not lost";
  EXPECT_EQ(probe->mouseUps, 1);
  // Drawable pixels per window unit, 1 on an ordinary display and more on a high density one.
  const float sx = static_cast<float>(frontend->window().DrawableWidth()) / frontend->window().Width();
  EXPECT_NEAR(probe->lastMouse.x, 40 * sx, 1.5f);
  // Window events count y from the top and the game counts it from the bottom. With a scale of 1
  // the click at 30 in a 180 pixel window arrives as 180 - 1 - 30 = 149.
  EXPECT_NEAR(probe->lastMouse.y, frontend->window().DrawableHeight() - 1 - 30 * sx, 1.5f);
  // One step before the events and four after them, with at least one picture drawn for each.
  EXPECT_GE(frontend->framesDrawn(), 5);
  EXPECT_EQ(gl::TakeErrors(), "");
}

TEST_F(Desktop, ClosingTheWindowQuitsTheGame) {
  h->Step(1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  h->Step(1);
  EXPECT_TRUE(Application::quitRequested());
  // False is how the pump tells a loop around it to stop.
  EXPECT_FALSE(frontend->PumpEvents());
}

TEST_F(Desktop, WindowTurnsWithTheGamesOrientationAndBack) {
  h->Step(1);
  ASSERT_GT(Screen::width(), Screen::height());
  Screen::SetOrientation(ScreenOrientation::Portrait);
  h->Step(2);
  Window& w = frontend->window();
  EXPECT_GT(w.DrawableHeight(), w.DrawableWidth()) << "the window is portrait now";
  EXPECT_EQ(Screen::width(), w.DrawableWidth());
  EXPECT_EQ(Screen::height(), w.DrawableHeight());
  // Turning the window swaps its shape to 9:16, or 0.5625. The tolerance leaves room for sides
  // rounded to whole units.
  EXPECT_NEAR(static_cast<double>(w.Width()) / w.Height(), 720.0 / 1280.0, 0.01);

  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  h->Step(2);
  // Turning back restores the exact size the window had, not merely a landscape shape.
  EXPECT_EQ(w.Width(), 320);
  EXPECT_EQ(w.Height(), 180);
  EXPECT_EQ(Screen::width(), w.DrawableWidth());
}

TEST_F(Desktop, AWindowOfTheOtherShapeShowsTheGameCentredInItsOwnShape) {
  h->Step(1);
  frontend->window().SetSize(300, 400);  // a landscape game in a tall window
  h->Step(2);
  // At a scale of 1 the 300 by 400 window gives a 16:9 picture 300 wide and 168.75 high, with (400
  // - 168.75) / 2, about 116, left free above and below. Screen reports the size of this picture
  // and not of the window.
  DrawRect r = frontend->gameRect();
  const int dw = frontend->window().DrawableWidth(), dh = frontend->window().DrawableHeight();
  EXPECT_FLOAT_EQ(r.w, static_cast<float>(dw));
  EXPECT_NEAR(r.h, dw * 9.0f / 16.0f, 1.0f);
  EXPECT_NEAR(r.y, (dh - r.h) / 2, 1.0f);
  EXPECT_EQ(Screen::width(), static_cast<int>(r.w));
  EXPECT_EQ(Screen::height(), static_cast<int>(r.h));
  EXPECT_EQ(gl::TakeErrors(), "") << "the picture is drawn into its own target and copied";
}

TEST_F(Desktop, F3ShowsTheFrameTimesAndF11TogglesFullscreen) {
  h->Step(1);
  Tap(SDLK_F3);
  h->Step(3);
  EXPECT_TRUE(frontend->overlay().visible());
  EXPECT_GE(frontend->overlay().count(), 2);
  Tap(SDLK_F11);
  h->Step(1);
  EXPECT_TRUE(frontend->window().IsFullscreen());
  // Both keys are queued for the same frame, so one step has to handle the two toggles.
  Tap(SDLK_F11);
  Tap(SDLK_F3);
  h->Step(1);
  EXPECT_FALSE(frontend->window().IsFullscreen());
  EXPECT_FALSE(frontend->overlay().visible());
}

TEST_F(Desktop, ThePlayersWindowSizeIsTakenAtOnceOrWhenFullscreenEnds) {
  // The requested size outlives the test, so a destructor resets it, which also works when an
  // ASSERT returns early.
  struct Restore {
    ~Restore() { Screen::RequestWindowSize(0, 0); }
  } restore;
  h->Step(1);
  Screen::RequestWindowSize(400, 225);
  h->Step(2);
  EXPECT_EQ(frontend->window().Width(), 400);
  EXPECT_EQ(frontend->window().Height(), 225);
  EXPECT_EQ(Screen::width(), frontend->window().DrawableWidth());
  // Asked while fullscreen: the window takes it when it is a window again.
  Tap(SDLK_F11);
  h->Step(1);
  ASSERT_TRUE(frontend->window().IsFullscreen());
  // Like 400 by 225 above, this is 16:9, so the window's shape still matches the game's. The
  // frames stepped while still fullscreen check that the request survives until the window
  // returns.
  Screen::RequestWindowSize(480, 270);
  h->Step(2);
  Tap(SDLK_F11);
  h->Step(3);
  EXPECT_FALSE(frontend->window().IsFullscreen());
  EXPECT_EQ(frontend->window().Width(), 480);
  EXPECT_EQ(frontend->window().Height(), 270);
}

TEST_F(Desktop, LosingFocusHoldsTheSound) {
  // A machine without the dummy device skips this test, as there would be no device to pause.
  if (!frontend->audio().IsOpen()) GTEST_SKIP() << "no dummy sound device: " << frontend->audio().device().Error();
  h->Step(1);
  EXPECT_FALSE(frontend->audio().device().IsPaused());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  h->Step(1);
  EXPECT_TRUE(frontend->audio().device().IsPaused());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h->Step(1);
  EXPECT_FALSE(frontend->audio().device().IsPaused());
}

TEST(GameAudioTest, WithoutADeviceTheGameIsSilentAndCarriesOn) {
  AudioParams params;
  params.driver = "no-such-driver";
  auto audio = GameAudio::Open(params);
  // Open gives back an object even when the driver cannot be opened. Callers ask IsOpen and read
  // the reason from Error instead of testing for null.
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->IsOpen());
  EXPECT_FALSE(audio->device().Error().empty());
  audio->SetFocused(false);  // harmless
  audio->SetFocused(true);
}

TEST(InputBridgeTest, FingersControllersAndTheGamesPartOfTheWindow) {
  InputBridge bridge;
  InputFeed feed;
  WindowEvents ev;
  ev.mousePosition = {110, 70};
  // The platform's ids are arbitrary; the bridge numbers fingers from 0 in the order they appear,
  // so 1001 becomes 0 and 77 becomes 1.
  ev.touches = {{1001, {120, 60}, {}, TouchPhase::Began}, {77, {130, 65}, {}, TouchPhase::Began}};
  GamepadState a, b;
  a.axes[0] = 0.3f;
  a.axes[1] = -0.9f;
  b.axes[0] = -0.6f;
  b.held = {"A"};
  // Start is listed only as gone down, not as held, and must still reach the game, or a tap
  // shorter than a frame would be lost.
  b.wentDown = {"Start"};
  ev.gamepads = {a, b};
  bridge.Feed(ev, feed, {100, 50, 200, 100});  // the game sits at (100, 50) in the drawable

  // Positions are made relative to the game's rectangle by subtracting its corner: 110 - 100 = 10
  // and 70 - 50 = 20. No axis is flipped here.
  EXPECT_FLOAT_EQ(feed.mousePosition.x, 10);
  EXPECT_FLOAT_EQ(feed.mousePosition.y, 20);
  ASSERT_EQ(feed.touches.size(), 2u);
  EXPECT_EQ(feed.touches[0].fingerId, 0);  // small ids, as phones give them
  EXPECT_EQ(feed.touches[1].fingerId, 1);
  EXPECT_FLOAT_EQ(feed.touches[0].position.x, 20);
  // Pads are merged by size regardless of sign: -0.6 beats 0.3, while on the other axis -0.9 beats
  // the resting second pad.
  EXPECT_FLOAT_EQ(feed.axes[0], -0.6f) << "the strongest deflection wins";
  EXPECT_FLOAT_EQ(feed.axes[1], -0.9f);
  EXPECT_TRUE(feed.controllerButtons[InputBridge::ButtonIndex("A")]);
  EXPECT_TRUE(feed.controllerButtons[InputBridge::ButtonIndex("Start")]);
  EXPECT_FALSE(feed.controllerButtons[InputBridge::ButtonIndex("B")]);

  // The first finger lifts; a new one gets the free id 0 while the other keeps 1.
  ev.touches = {{1001, {120, 60}, {}, TouchPhase::Ended}, {77, {130, 65}, {}, TouchPhase::Stationary}};
  // The frame with the Ended phase has to be fed as well, since that is what frees id 0 for the
  // next finger.
  bridge.Feed(ev, feed, {100, 50, 200, 100});
  ev.touches = {{77, {130, 65}, {}, TouchPhase::Stationary}, {5, {140, 70}, {}, TouchPhase::Began}};
  bridge.Feed(ev, feed, {100, 50, 200, 100});
  ASSERT_EQ(feed.touches.size(), 2u);
  // The list follows the order of the events, so the older finger comes first with id 1. Ids stay
  // with the finger, not with its place in the list.
  EXPECT_EQ(feed.touches[0].fingerId, 1);
  EXPECT_EQ(feed.touches[1].fingerId, 0);
  EXPECT_TRUE(feed.keysHeld.empty());
}

TEST(DesktopRun, RunsTheEngineOnTheRealClockUntilTheGameQuits) {
  Application::ClearQuitRequest();
  std::string error;
  DesktopParams p;
  p.width = 320;
  p.height = 180;
  p.vsync = false;
  p.videoDriver = "offscreen";
  p.sound = false;
  auto frontend = DesktopFrontend::Open(p, error);
  ASSERT_TRUE(frontend) << error;
  {
    // The inner block destroys the engine before the frontend that outlives it, and Detach runs
    // before either goes.
    Engine engine(std::make_unique<SteadyClock>(), {});
    Application::SetTargetFrameRate(200);
    frontend->Attach(engine, true);
    int frames = 0;
    // The callback runs once a frame. Quitting in the tenth call still lets that frame finish, so
    // ten frames are counted and ten are drawn.
    frontend->Run([&] {
      if (++frames == 10) Application::Quit();
    });
    frontend->Detach();
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_GT(Time::realtimeSinceStartup(), 0.0f);
    Application::SetTargetFrameRate(-1);
  }
  EXPECT_EQ(frontend->framesDrawn(), 10);
  Application::ClearQuitRequest();
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The device is probed on the one window's context: a software rasteriser gets the low
// preset (no edge smoothing, no filtering along grazing views) without a second window,
// and a preset changed while the game runs applies at the next frame, in the same window.
TEST_F(Desktop, TheAutoPresetIsLowOnASoftwareRasteriserInTheOneWindow) {
  // Takes away any preset set for this run, so the setting falls back to Auto and the device
  // decides.
  Graphics::SetRunPreset(std::nullopt);
  h->Step(2);
  EXPECT_EQ(DesktopFrontend::windowsOpened() - windowsBefore, 1);
  EXPECT_EQ(Graphics::device(), frontend->renderer().DeviceName());
  // The expected preset is worked out from the device in use, so the test holds on a graphics card
  // as well as on a software rasteriser.
  const bool software = Graphics::IsSoftwareRasteriser(frontend->renderer().DeviceName());
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Auto);
  EXPECT_EQ(frontend->renderer().Settings().preset, software ? GraphicsPreset::Low : GraphicsPreset::High);
  if (software) {
    EXPECT_EQ(frontend->samples(), 0);
    EXPECT_EQ(frontend->renderer().Settings().anisotropy, 1);
  }

  Graphics::SetRunPreset(GraphicsPreset::High);
  h->Step(2);
  EXPECT_EQ(frontend->samples(), 4) << "edge smoothing draws into the frontend's own target";
  EXPECT_EQ(frontend->renderer().Settings().anisotropy, 4);
  Graphics::SetRunPreset(GraphicsPreset::Low);
  h->Step(2);
  EXPECT_EQ(frontend->samples(), 0);
  EXPECT_EQ(DesktopFrontend::windowsOpened() - windowsBefore, 1) << "no window was opened again";
  EXPECT_EQ(gl::TakeErrors(), "");
  // The run preset is shared by the process and would otherwise carry over into later tests.
  Graphics::SetRunPreset(std::nullopt);
}

// Every scene is held to a frame rate, whether or not it set one (a menu started on its
// own sets none), also while a script steps the frames.
TEST_F(Desktop, FramesArePacedWhetherOrNotTheSceneSetsARate) {
  const int refresh = frontend->window().RefreshRate();
  Application::SetTargetFrameRate(-1);
  // A display that reports no refresh rate is paced at 60.
  EXPECT_EQ(frontend->frameRate(), refresh > 0 ? refresh : 60);
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(frontend->frameRate(), 30);
  // One frame before the clock starts, so that the measured frames follow on from a paced one.
  h->Step(1);
  const auto start = std::chrono::steady_clock::now();
  h->Step(10);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only nine of the ten intervals are demanded, 9 / 30 = 0.3 s, because the first frame may
  // already be due when timing starts. There is no upper limit, as a slow machine may take longer.
  EXPECT_GE(took, 9.0 / 30.0) << "ten frames at 30 a second went by in " << took << " s";
  Application::SetTargetFrameRate(-1);
}

// With the window open a screenshot is drawn on the window's context (an EGL context made
// current beside a window's is refused by some drivers), and shows the game's picture.
TEST_F(Desktop, TheScreenshotStepDrawsOnTheWindowsContext) {
  Image* image = nullptr;
  ASSERT_TRUE(h->LoadScene("Probe"));
  h->Step(1);
  GameObject* canvas = GameObject::CreateIn(h->Find("Probe")->scene(), "Canvas");
  canvas->AddComponent<Canvas>();
  auto* rt = GameObject::CreateIn(canvas->scene(), "Red")->AddComponent<RectTransform>();
  rt->transform().SetParent(&canvas->transform(), false);
  // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so
  // every pixel should be red, including the first, which is the one checked below.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->sizeDelta = {0, 0};
  image = rt->gameObject().AddComponent<Image>();
  image->color = Color::Red();
  h->Step(2);
  const std::string path = h->dataDir() + "/shots/window.png";
  std::string error;
  // The shared offscreen frame counts what it draws. An unchanged count after the screenshot shows
  // that the picture came from the window's context.
  const long offscreen = OffscreenFrame::Shared().framesDrawn();
  ASSERT_TRUE(Automation::Screenshot(path, error)) << error;
  EXPECT_EQ(OffscreenFrame::Shared().framesDrawn(), offscreen) << "the offscreen context was not used";
  int w = 0, hh = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(LoadPng(path, w, hh, rgba, &error)) << error;
  EXPECT_EQ(w, Screen::width());
  EXPECT_EQ(hh, Screen::height());
  // Four bytes a pixel: these two are the red and green of the first one.
  EXPECT_EQ(rgba[0], 255);
  EXPECT_EQ(rgba[1], 0) << "the picture is the game's red canvas";
  h->Step(2);
  EXPECT_EQ(gl::TakeErrors(), "") << "the window draws on after the screenshot";
}

TEST_F(Desktop, ScreenshotsWhileTheWindowDrawsComeFromTheOffscreenContext) {
  // Switches between the two contexts three times, so a window that failed to make its own context
  // current again would show it in a later round or in the errors read at the end.
  for (int round = 0; round < 3; ++round) {
    h->Step(3);
    std::vector<std::uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(OffscreenFrame::Shared().RenderScene(Screen::width(), Screen::height(), rgba, error))
        << "round " << round << ": " << error;
  }
  h->Step(2);
  EXPECT_EQ(gl::TakeErrors(), "") << "the window draws on after the screenshots";
}

}  // namespace
}  // namespace eng
