/*
 * Opens one SDL window with an OpenGL 3.3 core context and turns SDL's event queue into a
 * per-frame snapshot of input and window state. Create does the whole set-up, and each later step
 * relies on the one before; the destructor undoes it in reverse, also after a half-finished
 * set-up. PollEvents is meant to run once a frame: it clears last frame's changes, settles a
 * pending fullscreen request, drains the queue into events_, then copies touches and gamepads out
 * of their maps. Sizes and positions are reported in drawable pixels with y pointing up, and
 * events_ holds the drawable size that the mouse, touch and viewport code share.
 */
#include "engine/render/Window.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/StderrCapture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(ENGINE_RENDER_X11)
#include <X11/Xlib.h>
#endif

#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

void* LoadSdl(const char* name) { return SDL_GL_GetProcAddress(name); }

// An empty result means SDL has no name for the key; PollEvents drops such presses and releases.
std::string KeyName(SDL_Keycode key) {
  if (key == SDLK_AC_BACK) return "Escape";  // the phone's back key
  const char* n = SDL_GetKeyName(key);
  return n ? n : "";
}

// The table follows the order of SDL's controller button numbers, so the number is the index: 0
// gives "A", 11 gives "DpadUp". A number outside the table gives null, and the caller skips that
// event.
const char* ButtonName(int b) {
  static const char* kNames[] = {"A",           "B",          "X",           "Y",
                                 "Back",        "Guide",      "Start",       "LeftStick",
                                 "RightStick",  "LeftShoulder", "RightShoulder", "DpadUp",
                                 "DpadDown",    "DpadLeft",   "DpadRight",   "Misc",
                                 "Paddle1",     "Paddle2",    "Paddle3",     "Paddle4",
                                 "Touchpad"};
  if (b < 0 || b >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return nullptr;
  return kNames[b];
}

void Remove(std::vector<std::string>& v, const std::string& s) {
  std::erase(v, s);
}

}  // namespace

// On failure this returns null with the reason in error. Once the Window object exists, an early
// return lets its destructor release whatever had been set up by then.
std::unique_ptr<Window> Window::Create(const WindowParams& params, std::string& error) {
  if (params.width <= 0 || params.height <= 0) {
    error = "window size must be positive";
    return nullptr;
  }
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A driver named in the parameters wins over the environment variable; only when both are empty
  // is the choice left to SDL, and the display checks below apply only then.
  const bool sdlChooses = params.videoDriver.empty() && !(asked && *asked);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX = display && *display, hasWayland = wayland && *wayland;
  if (sdlChooses && !hasX && !hasWayland) {
    error = "no display is set (DISPLAY, WAYLAND_DISPLAY)";
    return nullptr;
  }
  // Hints outlive a window, so every case sets or resets this one; otherwise a driver forced for
  // an earlier window would carry over to the next.
  if (!params.videoDriver.empty())
    SDL_SetHint(SDL_HINT_VIDEODRIVER, params.videoDriver.c_str());
  else if (sdlChooses && !hasWayland)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // no Wayland probe (and its complaints) without one
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL's choice (or $SDL_VIDEODRIVER)
  StderrCapture libraryNoise("starting the video system");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  libraryNoise.Finish();
  // Made right after the subsystems start, because the destructor shuts video and events down
  // unconditionally: an object made before a successful start would undo one that didn't happen.
  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->videoDriver_ = driver ? driver : "";
  // With no display to talk to, SDL falls back to drivers that show nothing; a window
  // nobody can see is only wanted when asked for by name.
  if (sdlChooses && (w->videoDriver_ == "offscreen" || w->videoDriver_ == "dummy")) {
    error = "no display answered";
    if (hasX) error += std::string(" on DISPLAY=") + display;
    if (hasWayland) error += std::string(" on WAYLAND_DISPLAY=") + wayland;
    return nullptr;
  }
  // Controllers are optional: a failure here only leaves the window without gamepads. The flag
  // keeps the destructor from quitting a subsystem that wasn't started.
  w->controllersInitialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  // Once a window was opened, SDL video and the GL driver stay loaded for the rest of
  // the process: unloading the driver with the last window leaks the state it cannot
  // free, and opening another window would load it all again.
  static const bool kKeptLoaded = [] {
    // SDL counts starts per subsystem. This extra start has no matching quit in the destructor, so
    // the count stays above zero when the last window closes. Being a static's initialiser, it
    // runs once per process.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  }();
  (void)kKeptLoaded;
  // Attributes are global to SDL and must be set before the window is created. The reset drops
  // values such as a sample count left by an earlier window.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  if (params.samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, params.samples);
  }
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (params.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (params.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (params.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* sw = SDL_CreateWindow(params.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, params.width, params.height, flags);
  // Multisampling is a wish, not a condition: if no window can be had with it, try once more
  // without.
  if (!sw && params.samples > 1) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    sw = SDL_CreateWindow(params.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          params.width, params.height, flags);
  }
  if (!sw) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // the destructor shuts the subsystems down
  }
  w->window_ = sw;
  SDL_GLContext ctx = SDL_GL_CreateContext(sw);
  if (!ctx) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = ctx;
  // Function pointers can be looked up now because creating the context also made it current.
  if (!gl::Load(&LoadSdl, error)) return nullptr;
  if (params.vsync) {
    // Interval -1 asks for adaptive sync, where a late frame is swapped at once rather than held
    // for the next refresh. Not every driver has it, so plain sync is tried next, and if both are
    // refused vsyncMode_ keeps its initial value.
    if (SDL_GL_SetSwapInterval(-1) == 0)
      w->vsyncMode_ = "adaptive";
    else if (SDL_GL_SetSwapInterval(1) == 0)
      w->vsyncMode_ = "on";
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  w->UpdateDrawableSize();
  // The first measurement differs from the empty starting size and would otherwise count as a
  // resize.
  w->events_.resized = false;
  return w;
}

// Pads are closed while their subsystem still runs, and the context goes before the window it was
// made for. The null checks cover a Create that stopped before the window or the context existed.
Window::~Window() {
  for (auto& [id, pad] : gamepads_)
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  if (controllersInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Measured in SDL's window units, which on a high-DPI display can be fewer than the drawable
// pixels; MouseToPixels converts between the two.
int Window::Width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(AsWindow(window_), &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(AsWindow(window_), &w, &h);
  return h;
}

// Read from the cache that UpdateDrawableSize fills, so viewport, mouse and touch agree on one
// size within a frame.
int Window::DrawableWidth() const { return events_.width; }
int Window::DrawableHeight() const { return events_.height; }

// True means the X server itself gave the size. False means width and height hold only what SDL
// believes, so callers can't use them to check SDL.
bool Window::RealSize(int& width, int& height) const {
#if defined(ENGINE_RENDER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version from the struct to know its layout, so it has to be filled in before the
  // call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(AsWindow(window_), &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
      width = a.width;
      height = a.height;
      return true;
    }
  }
#endif
  SDL_GetWindowSize(AsWindow(window_), &width, &height);
  return false;
}

void Window::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  // The picture goes where the window really is: SDL may believe in a size the window never
  // got (fullscreen without a window manager). X11 draws at the window's own pixels.
  int rw = 0, rh = 0;
  if (RealSize(rw, rh) && rw > 0 && rh > 0) {
    w = rw;
    h = rh;
  }
  // The flag is only raised here, not cleared, so a change followed by a second call with the same
  // size still shows as a resize.
  if (w != events_.width || h != events_.height) events_.resized = true;
  events_.width = w;
  events_.height = h;
}

// Scales window units to drawable pixels and flips y, as SDL counts down from the top. With a
// drawable 720 high and a scale of 1, y = 0 becomes 719 and y = 719 becomes 0. A window size of
// zero falls back to a scale of 1 instead of dividing by it.
Vec2 Window::MouseToPixels(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(AsWindow(window_), &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(events_.width) / ww : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(events_.height) / wh : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(events_.height - 1) - static_cast<float>(y) * sy};
}

// Makes the context current before any GL call, then points drawing at the window itself, in case
// an offscreen framebuffer or another viewport was left bound.
void Window::BeginFrame() {
  SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_));
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, events_.width, events_.height);
}

// SDL skips the switch when it believes this window and context are already current. Letting go
// first forces a real one, which matters when something outside SDL has changed the current
// context.
void Window::ReclaimContext() {
  SDL_GL_MakeCurrent(AsWindow(window_), nullptr);
  SDL_GL_MakeCurrent(AsWindow(window_), static_cast<SDL_GLContext>(context_));
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(AsWindow(window_)); }

void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(AsWindow(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Gives the window system 1.5 seconds to carry the request out: asked at tick 10000, the
  // deadline is 11500. Zero stands for no wait, so a sum that wraps to exactly 0 is raised to 1.
  fullscreenDeadline_ = on ? std::max(1u, static_cast<unsigned>(SDL_GetTicks()) + 1500u) : 0;
  UpdateDrawableSize();
  SettleFullscreen();
}

bool Window::IsFullscreen() const {
  // The desktop fullscreen flag is made of several bits, one of them shared with plain fullscreen,
  // so the whole mask is compared rather than tested for non-zero.
  if ((SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP)
    return false;
  if (FullscreenPending()) return false;
  int rw = 0, rh = 0, sw = 0, sh = 0;
  SDL_GetWindowSize(AsWindow(window_), &sw, &sh);
  // Where the real size is known it has to match SDL's; the flag alone only says that fullscreen
  // was asked for.
  return !RealSize(rw, rh) || (rw == sw && rh == sh);
}

// Runs right after a request and then on every poll until the request is granted or its time is
// up. Where the real size can't be read, the request counts as granted at once.
void Window::SettleFullscreen() {
  if (!FullscreenPending()) return;
  int rw = 0, rh = 0, sw = 0, sh = 0;
  SDL_GetWindowSize(AsWindow(window_), &sw, &sh);
  if (!RealSize(rw, rh) || (rw == sw && rh == sh)) {
    fullscreenDeadline_ = 0;  // granted
    return;
  }
  // The signed difference keeps working when the tick counter wraps. With a deadline of 11500,
  // tick 11000 gives -500 and waits on; tick 11600 gives 100 and gives up.
  if (static_cast<int>(static_cast<unsigned>(SDL_GetTicks()) - fullscreenDeadline_) < 0) return;
  fullscreenDeadline_ = 0;
  Debug::LogWarning("Window: fullscreen was not carried out (no window manager answered); the window stays " +
                    std::to_string(rw) + "x" + std::to_string(rh));
  // Leaving fullscreen and setting the real size brings SDL's idea of the window back in line with
  // the window on screen, which the mouse scaling depends on.
  SDL_SetWindowFullscreen(AsWindow(window_), 0);
  SDL_SetWindowSize(AsWindow(window_), rw, rh);
  UpdateDrawableSize();
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(AsWindow(window_), title.c_str());
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_Window* w = AsWindow(window_);
  int x = 0, y = 0, oldW = 0, oldH = 0;
  // Position and size are read before the resize, since the old centre is worked out from them.
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &oldW, &oldH);
  SDL_SetWindowSize(w, width, height);
  // Turn about the window's centre, and keep it on its display (a window turning to
  // portrait would otherwise hang off the bottom of a landscape screen).
  int nx = x + (oldW - width) / 2, ny = y + (oldH - height) / 2;
  int index = SDL_GetWindowDisplayIndex(w);
  SDL_Rect r{};
  // If the display or its bounds can't be read, the centred position is used as it is.
  if (index >= 0 && SDL_GetDisplayUsableBounds(index, &r) == 0) {
    // The inner max keeps the upper limit from falling below the lower one, which clamp requires,
    // and puts a window too large for the screen at its top left. Example: 1280x720 at (100, 100)
    // turned to 720x1280 wants (380, -180); on a usable area of 1920x1080 from (0, 0) it lands at
    // (380, 0).
    nx = std::clamp(nx, r.x, std::max(r.x, r.x + r.w - width));
    ny = std::clamp(ny, r.y, std::max(r.y, r.y + r.h - height));
  }
  SDL_SetWindowPosition(w, nx, ny);
  UpdateDrawableSize();
}

// Both values stay 0 when the display or its bounds can't be read.
void Window::DisplayUsableSize(int& width, int& height) const {
  width = height = 0;
  int index = SDL_GetWindowDisplayIndex(AsWindow(window_));
  SDL_Rect r{};
  if (index >= 0 && SDL_GetDisplayUsableBounds(index, &r) == 0) {
    width = r.w;
    height = r.h;
  }
}

// 0 means the rate is unknown.
int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(AsWindow(window_), &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Clears what happened during the last frame but keeps what lasts: held keys and buttons, stick
// positions, the mouse position and fingers still down.
void Window::BeginEventFrame() {
  events_.quit = false;
  events_.resized = false;
  events_.focusLost = events_.focusGained = false;
  events_.mouseDelta = {};
  events_.scroll = {};
  events_.mouseDown.fill(false);
  events_.mouseUp.fill(false);
  events_.keysDown.clear();
  events_.keysUp.clear();
  events_.gamepadsAdded.clear();
  events_.gamepadsRemoved.clear();
  for (auto& [id, pad] : gamepads_) {
    pad.state.wentDown.clear();
    pad.state.wentUp.clear();
  }
  // Touches that ended last frame are gone; the rest stand still until they move.
  for (auto it = touches_.begin(); it != touches_.end();) {
    TouchPoint& p = it->second.point;
    if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled) {
      it = touches_.erase(it);
      continue;
    }
    // The finger went down and up within the last frame, which reported only Began. Its end is
    // reported now, and the next call erases it.
    if (it->second.endPending) {
      p.phase = TouchPhase::Ended;
      it->second.endPending = false;
    } else {
      p.phase = TouchPhase::Stationary;
    }
    p.delta = {};
    // Movement in the coming frame is measured from here.
    it->second.lastPosition = p.position;
    ++it;
  }
}

// Called when focus is lost, since releases that happen while another window has the focus may not
// arrive here, and keys would stay stuck down. Everything held is reported as released, so code
// that waits for an up event still gets one.
void Window::ReleaseEverything() {
  for (const std::string& k : events_.keysHeld) events_.keysUp.push_back(k);
  events_.keysHeld.clear();
  for (int b = 0; b < 3; ++b) {
    if (events_.mouseHeld[b]) events_.mouseUp[b] = true;
    events_.mouseHeld[b] = false;
  }
  for (auto& [id, t] : touches_) {
    // Cancelled touches stay in the map for this frame's snapshot and are erased by the next
    // BeginEventFrame.
    t.point.phase = TouchPhase::Canceled;
    t.endPending = false;
  }
  // The pads' events go to the focused window: their sticks come to rest here.
  for (auto& [id, pad] : gamepads_) {
    for (const std::string& b : pad.state.held) pad.state.wentUp.push_back(b);
    pad.state.held.clear();
    pad.state.axes.fill(0.0f);
  }
}

const WindowEvents& Window::PollEvents() {
  BeginEventFrame();
  // Comes after BeginEventFrame because giving up on fullscreen may raise the resized flag, which
  // that call would wipe.
  SettleFullscreen();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events_.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            // SDL can send both events for one change; the second finds the size unchanged and
            // does nothing.
            UpdateDrawableSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            events_.focusLost = true;
            events_.focused = false;
            ReleaseEverything();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events_.focusGained = true;
            events_.focused = true;
            break;
          case SDL_WINDOWEVENT_CLOSE:
            events_.quit = true;
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN: {
        // Auto-repeat isn't a new press, so keysDown gets a key once per real press.
        if (e.key.repeat) break;
        std::string name = KeyName(e.key.keysym.sym);
        if (name.empty()) break;
        events_.keysDown.push_back(name);
        if (!events_.KeyHeld(name)) events_.keysHeld.push_back(name);
        break;
      }
      case SDL_KEYUP: {
        std::string name = KeyName(e.key.keysym.sym);
        if (name.empty()) break;
        Remove(events_.keysHeld, name);
        events_.keysUp.push_back(name);
        break;
      }
      case SDL_MOUSEMOTION: {
        Vec2 p = MouseToPixels(e.motion.x, e.motion.y);
        // Added up, so several motion events in one frame give the whole distance.
        events_.mouseDelta += p - events_.mousePosition;
        events_.mousePosition = p;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Left, right and middle map to 0, 1 and 2. Other buttons give -1: they still update the
        // position but are not recorded.
        int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                : e.button.button == SDL_BUTTON_RIGHT ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        events_.mousePosition = MouseToPixels(e.button.x, e.button.y);
        if (b < 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        (down ? events_.mouseDown : events_.mouseUp)[b] = true;
        events_.mouseHeld[b] = down;
        break;
      }
      case SDL_MOUSEWHEEL: {
        // With natural scrolling the system reports the wheel reversed; the sign undoes that.
        float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        events_.scroll += Vec2{e.wheel.preciseX, e.wheel.preciseY} * sign;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse
        const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
        // SDL gives finger positions as fractions from 0 to 1 with y downwards, so they are
        // flipped and scaled by the drawable size: y = 0.25 at a height of 800 becomes 600.
        const Vec2 p{e.tfinger.x * static_cast<float>(events_.width),
                     (1.0f - e.tfinger.y) * static_cast<float>(events_.height)};
        if (e.type == SDL_FINGERDOWN) {
          Touch t;
          t.point = {id, p, {}, TouchPhase::Began};
          t.lastPosition = p;
          touches_[id] = t;
          break;
        }
        auto it = touches_.find(id);
        if (it == touches_.end()) break;  // a finger we never saw go down
        Touch& t = it->second;
        t.point.position = p;
        // Measured from the start of the frame, not from the last event: a finger at 100 that
        // moves to 110 and then 125 ends with a delta of 25.
        t.point.delta = p - t.lastPosition;
        if (e.type == SDL_FINGERMOTION) {
          // Only a resting touch becomes Moved; one that began this frame keeps Began, so the game
          // doesn't miss its start.
          if (t.point.phase == TouchPhase::Stationary) t.point.phase = TouchPhase::Moved;
        } else if (t.point.phase == TouchPhase::Began) {
          t.endPending = true;  // report Began this frame, Ended next frame
        } else {
          t.point.phase = TouchPhase::Ended;
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: {
        // For an added device this field is an index into the current device list, while the later
        // events carry the instance id. The map is therefore keyed by the instance id asked for
        // below.
        SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
        if (!gc) break;
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        // The pad is already known. SDL counts opens, so closing here drops only the extra one and
        // the stored handle stays valid.
        if (gamepads_.count(id)) {
          SDL_GameControllerClose(gc);
          break;
        }
        Gamepad pad;
        pad.controller = gc;
        pad.state.id = id;
        const char* name = SDL_GameControllerName(gc);
        pad.state.name = name ? name : "Controller";
        gamepads_[id] = std::move(pad);
        events_.gamepadsAdded.push_back(id);
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = gamepads_.find(e.cdevice.which);
        if (it == gamepads_.end()) break;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
        gamepads_.erase(it);
        events_.gamepadsRemoved.push_back(e.cdevice.which);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        auto it = gamepads_.find(e.caxis.which);
        if (it == gamepads_.end() || e.caxis.axis >= kGamepadAxisCount) break;
        // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
        float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
          v = -v;  // +Y is up, as everywhere in the game
        it->second.state.axes[e.caxis.axis] = v;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        auto it = gamepads_.find(e.cbutton.which);
        const char* name = ButtonName(e.cbutton.button);
        if (it == gamepads_.end() || !name) break;
        GamepadState& s = it->second.state;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          s.wentDown.emplace_back(name);
          // The press is recorded even if the button already counts as held, but held keeps each
          // name once.
          if (!s.Held(name)) s.held.emplace_back(name);
        } else {
          s.wentUp.emplace_back(name);
          Remove(s.held, name);
        }
        break;
      }
      default:
        break;
    }
  }
  // The lists are rebuilt from the maps after the queue is empty, so they show the final state of
  // the frame. The caller gets a reference to events_, which the next poll overwrites.
  events_.touches.clear();
  for (const auto& [id, t] : touches_) events_.touches.push_back(t.point);
  events_.gamepads.clear();
  for (const auto& [id, pad] : gamepads_) events_.gamepads.push_back(pad.state);
  return events_;
}

}  // namespace eng
