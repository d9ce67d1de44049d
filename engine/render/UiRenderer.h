// Draws the screen-space UI (images with fill methods, texts) in order, batching where it can.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Needs a current GL context.
  bool Init(std::string& error);

  /// Whether small pictures are copied into the atlas (on by default).
  void SetPicturesInAtlas(bool on) { picturesInAtlas_ = on; }

  void Draw(const std::vector<UiDraw>& ui, int width, int height, const Font& font,
            GlyphAtlas& atlas, const TextureStore& textures, RenderStats& stats);

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
    float localX, localY;  // 0..1 across the element, for the fill cut
    float fill[4];         // method, amount, origin, clockwise
    float lod;             // mipmap level of the texture lookup
  };
  struct Quad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
    float fill[4];
    float lod = 0;
  };
  enum ProgramKind { kPlain, kTextured, kFill, kProgramCount };
  struct Program {
    ShaderProgram shader;
    int screen = -1, texture = -1;
  };
  struct Batch {
    int program;
    unsigned texture;  // 0: none (the plain program)
    int firstQuad, quadCount;
  };

  void Add(const Quad& q, int program, unsigned texture);
  void DrawText(const UiTextDraw& text, const Font& font, GlyphAtlas& atlas, RenderStats& stats);
  void Flush(RenderStats& stats);
  struct AtlasSource {
    int width = 0, height = 0;  // the picture's texels
    bool mipmapped = false;
    bool wraps = false;
  };
  /// The picture of `d` in the atlas, copied in on first use; null when it keeps its own texture.
  const GlyphAtlas::Entry* AtlasPicture(const UiQuadDraw& d, GlyphAtlas& atlas, const TextureStore& textures,
                                        AtlasSource& source, RenderStats& stats);

  Program programs_[kProgramCount];
  int width_ = 0, height_ = 0;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  int indexedQuads_ = 0;
  bool picturesInAtlas_ = true;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace eng
