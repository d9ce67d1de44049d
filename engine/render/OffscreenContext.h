// A display-less OpenGL 3.3 context (EGL) drawing into an FBO: screenshots and tests in CI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct OffscreenParams {
  int width = 1280;
  int height = 720;
  int samples = 0;  ///< multisampling; 0 or 1 = off
};

class OffscreenContext {
 public:
  /// Creates the context, makes it current on this thread, loads GL and binds the
  /// target. Null with a readable `error` (which EGL step failed) on failure.
  static std::unique_ptr<OffscreenContext> Create(const OffscreenParams& params,
                                                  std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// Makes the context current and binds the target for drawing.
  void Bind();
  /// Leaves no context current on this thread, so another thread may make it current.
  void ReleaseCurrent();
  /// Changes the target's size (contents are lost). False if the size is not usable.
  bool Resize(int width, int height);
  /// Changes the target's multisampling (contents are lost); 0 or 1 = off. False, with
  /// the target left single-sampled, when the driver refuses the count.
  bool SetSamples(int samples);
  int Samples() const { return samples_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Waits for drawing to finish and returns the target's RGBA8 pixels, rows bottom-up.
  std::vector<std::uint8_t> ReadPixels();
  /// Blocks until all GL work is done (frame timing).
  void Finish();

  /// Which EGL platform was used: "surfaceless", "device" or "default".
  const std::string& Platform() const { return platform_; }

 private:
  OffscreenContext() = default;
  bool CreateTargets(std::string& error);
  void DestroyTargets();

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* pbuffer_ = nullptr;
  std::string platform_;
  int width_ = 0, height_ = 0, samples_ = 0;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace eng
