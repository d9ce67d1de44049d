// The game on the desktop: a window that shows the running engine's scenes, plays its
// sound and feeds it mouse, touch, keys and controllers. F11 toggles fullscreen, F3 the
// frame-time overlay; the window turns when the game turns to portrait and back.
// The window itself is never multisampled: the graphics preset's edge smoothing (see
// engine/core/Graphics.h) draws into a target of its own, so the window is opened once,
// whatever the device turns out to be, and a changed preset applies at the next frame.
#pragma once

#include "engine/render/FrameOverlay.h"
#include "engine/render/InputBridge.h"
#include "engine/render/RenderList.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Engine;
class GameAudio;
class GlRenderer;
class PictureCache;
class SceneCollector;
class Window;

struct DesktopParams {
  std::string title = "Game";
  int width = 1280, height = 720;  ///< landscape window size in screen units
  bool fullscreen = false;
  bool vsync = true;
  std::string videoDriver;  ///< empty: SDL's choice; "offscreen" runs without a display
  bool sound = true;
  std::string audioDriver;  ///< empty: SDL's choice; "dummy" plays into nothing
};

class DesktopFrontend {
 public:
  /// Opens the window, its renderer and the sound device (a missing sound device only
  /// means silence). Null with a readable `error` when no window can be opened.
  static std::unique_ptr<DesktopFrontend> Open(const DesktopParams& params, std::string& error);
  ~DesktopFrontend();
  DesktopFrontend(const DesktopFrontend&) = delete;
  DesktopFrontend& operator=(const DesktopFrontend&) = delete;

  /// Draws `engine`'s scenes in its Render phase from now on. With `feedInput` the
  /// window's input drives the game; without it (a script plays) the window only shows
  /// the frames and still answers to closing, F3 and F11.
  void Attach(Engine& engine, bool feedInput);
  void Detach();

  /// Takes the window's events of this frame: quits the game when the window is closed,
  /// follows size, fullscreen and orientation, pauses sound without focus and feeds the
  /// input. False once the window was closed.
  bool PumpEvents();

  /// Runs the attached engine on its clock until the game quits or the window closes.
  /// `afterFrame` runs after every frame. Frames are paced (see frameRate()) here as
  /// when a script steps them.
  void Run(const std::function<void()>& afterFrame = {});

  /// The rate frames are held to, whatever scene runs: Application::targetFrameRate()
  /// when the game set one, else the display's refresh rate (60 when it does not tell).
  /// Vsync, where the display offers it, keeps the swaps on its beat as well.
  int frameRate() const;

  /// Writes a PNG of the game's picture at the screen's size, drawn on the window's own
  /// context with the window's settings: the `screenshot` step while the window is open.
  bool Screenshot(const std::string& path, std::string& error);

  Window& window() { return *window_; }
  FrameOverlay& overlay() { return overlay_; }
  const GameAudio& audio() const { return *audio_; }
  /// Where the game's picture sits in the drawable, in pixels: all of it, unless the
  /// window's shape does not fit the game's orientation (then it is centred with bars).
  DrawRect gameRect() const { return gameRect_; }
  /// Frames drawn into the window so far.
  long framesDrawn() const { return framesDrawn_; }
  /// Windows opened by frontends in this process (one per frontend).
  static int windowsOpened();
  /// The multisampling the last frame was drawn with (0: none).
  int samples() const { return targetSamples_; }
  const GlRenderer& renderer() const { return *renderer_; }

 private:
  DesktopFrontend() = default;
  void Draw();
  void FollowOrientation();
  /// Resizes the window to the player's asked-for size once it changes (kept for later while
  /// fullscreen), fitted to the display.
  void FollowAskedSize();
  void UpdateGameRect();
  /// "WxH" of the window as it is, with its pixels where they differ.
  std::string SizeText() const;
  bool EnsureTarget(int width, int height, int samples);
  /// Sleeps until the next frame is due at frameRate().
  void Pace();
  void ReleaseTarget();

  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<SceneCollector> collector_;
  std::unique_ptr<GameAudio> audio_;
  RenderList list_;
  FrameOverlay overlay_;
  InputBridge input_;

  Engine* engine_ = nullptr;
  int hook_ = 0;
  bool feedInput_ = false;
  bool running_ = false;  // inside Run: the loop pumps events, not the Render hook
  bool closed_ = false;
  bool portraitWindow_ = false;
  /// The fullscreen state last asked of the window (by the game or F11).
  bool askedFullscreen_ = false;
  int landscapeW_ = 1280, landscapeH_ = 720;  // window size to go back to from portrait
  /// The player's window size last applied (Screen::RequestWindowSize), landscape sides.
  int appliedAskW_ = 0, appliedAskH_ = 0;
  DrawRect gameRect_;
  long framesDrawn_ = 0;
  double lastFrameStart_ = -1;
  double nextFrame_ = -1;  // when the next frame is due (Pace)
  long offscreenFrames_ = 0;  // offscreen frames seen; more means the context was taken

  // A target of the game's size, used when the picture does not fill the window or is
  // multisampled; a multisampled one resolves into the second before it is shown.
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
  int targetW_ = 0, targetH_ = 0, targetSamples_ = 0;
  int refusedSamples_ = 0;  // a count the driver would not make: not asked again
};

}  // namespace eng
