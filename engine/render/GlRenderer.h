// Draws a RenderList with OpenGL 3.3 into the bound framebuffer; owns textures, reads pixels back.
#pragma once

#include "engine/core/Graphics.h"
#include "engine/render/Font.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextureStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GlyphAtlas;
class SceneRenderer;
class UiRenderer;

struct RendererParams {
  std::string fontPath;       ///< empty: DejaVu Sans from Font::SearchPaths()
  int glyphAtlasSize = 1024;  ///< texels per side of the interface atlas (glyphs, small pictures)
  bool picturesInAtlas = true;  ///< false: every interface picture draws from its own texture
};

class GlRenderer {
 public:
  /// Needs a current GL 3.3 core context with gl::Load done (Window and
  /// OffscreenContext do both). Null with a readable `error` on failure, e.g. when the
  /// font is missing or a shader does not compile. Destroy it before its context.
  static std::unique_ptr<GlRenderer> Create(const RendererParams& params, std::string& error);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// A texture from width*height RGBA8 texels, row 0 at the bottom. 0 on bad input.
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba,
                          const TextureParams& params = {});
  bool UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba);
  void DestroyTexture(TextureId id);
  bool HasTexture(TextureId id) const;

  /// Draws one frame into the bound framebuffer of `width` x `height` pixels.
  void Render(const RenderList& list, int width, int height);

  /// RGBA8 pixels of the bound read framebuffer, rows bottom-up.
  static std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height);

  /// Texture filtering and shadows of a graphics preset, from the next frame on (edge
  /// smoothing belongs to the target drawn into).
  void ApplySettings(const GraphicsSettings& settings);
  const GraphicsSettings& Settings() const { return settings_; }

  const Font& GetFont() const { return *font_; }
  const RenderStats& Stats() const { return stats_; }
  /// The GL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string DeviceName() const;

 private:
  GlRenderer();

  std::unique_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  TextureStore textures_;
  unsigned whiteTexture_ = 0;
  RenderStats stats_;
  GraphicsSettings settings_;
  std::vector<int> cameraOrder_;
};

}  // namespace eng
