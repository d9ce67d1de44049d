// Shared set-up for the render tests: an offscreen GL context with a renderer, camera
// helpers and pixel queries tolerant of driver differences.
#pragma once

#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

// Draws a RenderList through the real renderer into an offscreen target and hands back the pixels.
// SetUp opens a 320 by 240 context and then a renderer. A test fills a CameraDraw, with
// LookAtCamera and Mesh as helpers, puts it in a list, calls Draw and queries the Image by point
// or by count. Each Image owns its bytes, so it can still be compared after a later Draw. Rgba
// holds one pixel's channels, 0 to 255.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class Image {
 public:
  Image(int w, int h, std::vector<std::uint8_t> px) : w_(w), h_(h), px_(std::move(px)) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  /// (x, y) with y = 0 the bottom row.
  Rgba At(int x, int y) const {
    // Rows are packed without padding: at width 320, pixel (2, 1) starts at byte (320 + 2) * 4 =
    // 1288. Needs x and y inside the image, whereas Count clips its rectangle and accepts one that
    // overhangs.
    const std::uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  /// How many pixels in [x0, x1) x [y0, y1) satisfy `pred`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
  int CountAll(const std::function<bool(Rgba)>& pred) const { return Count(0, 0, w_, h_, pred); }
  const std::vector<std::uint8_t>& Pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// Alpha is not compared. The tolerance is inclusive and applies to each channel: with 12, a red of
// 243 matches 255 and 242 does not.
inline bool Near(Rgba c, int r, int g, int b, int tol = 12) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

/// A camera at `eye` looking at `target`, perspective with 60 degrees vertical view.
inline CameraDraw LookAtCamera(Vec3 eye, Vec3 target, float aspect, float fov = 60.0f) {
  CameraDraw c;
  // The view matrix is the inverse of the camera's own placement, so it takes world points into
  // camera space. Eye and target must differ, or there is no direction to look along.
  c.view = Mat4::TRS(eye, Quat::LookRotation(target - eye), Vec3::One()).Inverse();
  c.projection = Mat4::Perspective(fov, aspect, 0.1f, 200.0f);
  return c;
}

inline MeshDraw Mesh(DrawPrimitive p, Vec3 pos, Color color, Quat rot = Quat::Identity(),
                     Vec3 scale = Vec3::One()) {
  MeshDraw m;
  m.primitive = p;
  m.model = Mat4::TRS(pos, rot, scale);
  m.color = color;
  return m;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(320, 240); }

  void Open(int w, int h) {
    // The renderer goes before the context it was created under, and both go before the new pair
    // is made. TearDown keeps the same order.
    renderer_.reset();
    context_.reset();
    std::string error;
    context_ = OffscreenContext::Create({w, h, 0}, error);
    // When this fails during SetUp, GoogleTest skips the test body, so the body does not run with
    // null pointers.
    ASSERT_TRUE(context_) << "cannot create the offscreen OpenGL context, so no render test "
                             "can run on this machine: "
                          << error;
    renderer_ = GlRenderer::Create({}, error);
    ASSERT_TRUE(renderer_) << "cannot create the renderer: " << error;
  }

  Image Draw(const RenderList& list) {
    context_->Bind();
    renderer_->Render(list, context_->Width(), context_->Height());
    Image img(context_->Width(), context_->Height(), context_->ReadPixels());
    // Checked after the read-back, so errors raised by that count too. A fatal ASSERT cannot be
    // used here because the function returns a value.
    EXPECT_EQ(gl::TakeErrors(), "") << "the frame raised GL errors";
    return img;
  }

  int W() const { return context_->Width(); }
  int H() const { return context_->Height(); }
  float Aspect() const { return static_cast<float>(W()) / static_cast<float>(H()); }

  void TearDown() override {
    renderer_.reset();
    context_.reset();
  }

  // Declared before renderer_, because members are destroyed in reverse order and the renderer
  // must go first there too.
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
};

}  // namespace eng::test
