// The game window: SDL2 with a GL 3.3 core context, fullscreen, high-DPI, and the event pump.
#pragma once

#include "engine/render/WindowEvents.h"

#include <map>
#include <memory>
#include <string>

namespace eng {

struct WindowParams {
  std::string title = "Game";
  int width = 1280, height = 720;  ///< window size in screen units
  bool resizable = true;
  bool fullscreen = false;  ///< desktop-sized fullscreen
  bool highDpi = true;      ///< draw at the display's full pixel density
  bool vsync = true;        ///< adaptive where the driver has it, else plain
  int samples = 0;          ///< multisampling; dropped if the driver refuses it
  std::string videoDriver;  ///< empty: SDL's choice; e.g. "offscreen" for tests
};

class Window {
 public:
  /// Opens the window and makes its GL context current with gl::Load done.
  /// Null with a readable `error` on failure.
  static std::unique_ptr<Window> Create(const WindowParams& params, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drains the event queue; the result describes this frame (held state persists).
  const WindowEvents& PollEvents();
  const WindowEvents& Events() const { return events_; }

  /// Makes the context current and binds the window's framebuffer at drawable size.
  void BeginFrame();
  void SwapBuffers();
  /// Makes the window's context current even if SDL believes it already is: needed
  /// after another context (an offscreen one) was made current on this thread behind
  /// SDL's back.
  void ReclaimContext();

  int Width() const;           ///< screen units
  int Height() const;
  int DrawableWidth() const;   ///< pixels; what the renderer draws
  int DrawableHeight() const;

  /// Asks for fullscreen (the desktop's size) or a window. The answer may take a moment (a
  /// window manager resizes the window) or never come (none runs): a request not carried out
  /// within a second and a half is taken back, and the window stays as it was.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  /// Really fullscreen: asked for, and the window has taken the display's size.
  bool IsFullscreen() const;
  /// A fullscreen request is waiting for its answer.
  bool FullscreenPending() const { return fullscreenDeadline_ != 0; }
  void SetTitle(const std::string& title);
  /// Resizes the window (e.g. when the game turns between landscape and portrait).
  void SetSize(int width, int height);
  /// Screen units of the display the window is on, without panels and docks; 0 x 0 when
  /// the video driver cannot tell.
  void DisplayUsableSize(int& width, int& height) const;

  /// The display's refresh rate in Hz; 0 when the video driver cannot tell.
  int RefreshRate() const;

  /// "adaptive", "on" or "off".
  const std::string& VsyncMode() const { return vsyncMode_; }
  const std::string& VideoDriver() const { return videoDriver_; }

 private:
  Window() = default;
  struct Touch {
    TouchPoint point;
    Vec2 lastPosition;
    bool endPending = false;  // lifted in the frame it began: ends next frame
  };
  struct Gamepad {
    void* controller = nullptr;
    GamepadState state;
  };
  void BeginEventFrame();
  void UpdateDrawableSize();
  void ReleaseEverything();
  Vec2 MouseToPixels(int x, int y) const;

  void* window_ = nullptr;
  void* context_ = nullptr;
  bool controllersInitialised_ = false;
  /// Settles a pending fullscreen request: granted once the real size agrees, else taken
  /// back at its deadline.
  void SettleFullscreen();
  /// The window's size as the display server has it (may differ from what SDL believes).
  bool RealSize(int& width, int& height) const;
  unsigned fullscreenDeadline_ = 0;  // SDL ticks; 0: nothing pending
  std::string vsyncMode_ = "off";
  std::string videoDriver_;
  WindowEvents events_;
  std::map<std::int64_t, Touch> touches_;
  std::map<int, Gamepad> gamepads_;
};

}  // namespace eng
