// Pictures of the running game drawn offscreen through EGL, with or without a window:
// the `screenshot FILE` script step, --screenshot, tests and benchmarks use them.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GlRenderer;
class OffscreenContext;
class PictureCache;
class SceneCollector;
struct RenderList;

/// An offscreen context with its renderer and pictures, made on first use and kept for
/// the rest of the process (making one costs more than drawing a frame).
class OffscreenFrame {
 public:
  static OffscreenFrame& Shared();
  ~OffscreenFrame();

  /// Draws the loaded scenes at `width` x `height` pixels; the RGBA8 pixels come back
  /// rows bottom-up. False with a reason when no offscreen context can be made.
  bool RenderScene(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error);
  /// Draws a prepared list the same way.
  bool RenderList(const eng::RenderList& list, int width, int height, std::vector<std::uint8_t>& rgba,
                  std::string& error);
  /// Collects the loaded scenes into `list` and draws it, waiting for the drawing to end
  /// but reading nothing back (frame timing). `ui` false leaves the interface out.
  bool DrawScene(int width, int height, std::string& error, bool ui = true);
  /// Draws a prepared list and waits for the drawing to end.
  bool DrawList(const eng::RenderList& list, int width, int height, std::string& error);
  /// The last list DrawScene or RenderScene collected (empty before the first).
  const eng::RenderList& lastList() const;
  /// The renderer of the frames (null before the first one): its stats and settings.
  const GlRenderer* renderer() const { return renderer_.get(); }
  /// Starts making the context, its renderer and shaders on another thread, so that the
  /// first picture of a run does not wait for the driver to load; the first frame waits
  /// for it. Only where no window's context is in use (they share the GL entry points).
  void Prepare(int width, int height);
  /// Drops the context (it is made again when next needed).
  void Release();
  /// Frames drawn so far: each one made the offscreen context current, so a window
  /// drawing on the same thread must take its own context back.
  long framesDrawn() const { return framesDrawn_; }

 private:
  OffscreenFrame() = default;
  bool Ensure(int width, int height, std::string& error);
  bool Make(int width, int height, std::string& error);

  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<SceneCollector> collector_;
  std::unique_ptr<eng::RenderList> list_;
  std::future<std::string> preparing_;  // Prepare's work: empty when it made the context
  long framesDrawn_ = 0;
  int askedSamples_ = 0;  // the multisampling the settings last asked of the target
};

/// Writes `rgba` (rows bottom-up) as the PNG `path`, making missing folders; the error
/// names the file.
bool WriteScreenshot(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                     std::string& error);

/// Writes a PNG of the loaded scenes at the screen's size (Screen::width() x height(),
/// so portrait screens give portrait pictures). Missing folders of `path` are made.
bool TakeScreenshot(const std::string& path, std::string& error);

/// Hands TakeScreenshot to the engine's automation (the `screenshot` step). The app and the
/// render tests call it after the registration; later calls only re-install the screenshotter.
/// A window frontend puts its own in place while it is open (drawn on the window's context).
void InstallScreenshots();

}  // namespace eng
