#include "engine/render/UiRenderer.h"

#include "engine/render/GlApi.h"
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

// Plain panels larger than this (pixels) draw in the plain program: a lookup on every one
// of their pixels costs a software rasteriser more than the draw call it saves.
constexpr float kLargePlainArea = 64.0f * 64.0f;

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aLod;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vFill;
flat out float vLod;
void main() {
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  vLod = aLod;
}
)";

// Three fragment programs, cheapest first, because a software rasteriser pays for every
// instruction on every pixel (and runs both sides of a branch): plain colour for large
// plain panels; one lookup times colour for everything else (glyphs, pictures, small plain
// quads on the atlas' white patch, so they share its draws); and the fill cut. The level
// of detail comes with the quad: an interface quad is upright, so its texels per pixel are
// the same all over it and known before it is drawn (0 for glyphs and what has no mipmaps).
// Glyphs are white texels with their coverage as alpha.
const char* kUiPlainFs = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

const char* kUiTexturedFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vLod;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = textureLod(uTexture, vUv, vLod) * vColor; }
)";

// Fill methods: 1 horizontal, 2 vertical, 3 radial 360. Radial origins: 0 bottom,
// 1 right, 2 top, 3 left; the angle is measured in the element's own 0..1 square.
const char* kUiFillFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vFill;
flat in float vLod;
uniform sampler2D uTexture;
out vec4 oColor;
const float kTau = 6.28318530718;
void main() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 1) {
    float x = origin == 0 ? vLocal.x : 1.0 - vLocal.x;
    if (x > amount) discard;
  } else if (method == 2) {
    float y = origin == 0 ? vLocal.y : 1.0 - vLocal.y;
    if (y > amount) discard;
  } else if (method == 3 && amount < 1.0) {
    vec2 d = vLocal - vec2(0.5);
    float a = atan(d.y, d.x);
    float start = origin == 0 ? -0.25 * kTau : origin == 1 ? 0.0 : origin == 2 ? 0.25 * kTau
                                                               : 0.5 * kTau;
    float turned = vFill.w > 0.5 ? start - a : a - start;
    turned = mod(turned, kTau);
    if (turned > amount * kTau) discard;
  }
  oColor = textureLod(uTexture, vUv, vLod) * vColor;
}
)";

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// Clamped first, since a value above 1 would wrap round in the byte; 0.5 gives 127.5, which rounds
// to 128.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

UiRenderer::~UiRenderer() {
  // Without loaded entry points there is nothing to call. If Init stopped early the names are
  // still 0, which GL's delete calls ignore.
  if (!gl::IsLoaded()) return;
  gl::DeleteVertexArrays(1, &vao_);
  gl::DeleteBuffers(1, &vbo_);
  gl::DeleteBuffers(1, &ebo_);
}

bool UiRenderer::Init(std::string& error) {
  const char* fragments[kProgramCount] = {kUiPlainFs, kUiTexturedFs, kUiFillFs};
  const char* names[kProgramCount] = {"ui plain", "ui textured", "ui fill"};
  for (int i = 0; i < kProgramCount; ++i) {
    Program& p = programs_[i];
    if (!p.shader.Build(names[i], kUiVs, fragments[i], error)) return false;
    p.screen = p.shader.Uniform("uScreen");
    p.texture = p.shader.Uniform("uTexture");
  }
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::GenBuffers(1, &ebo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, x)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, u)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, rgba)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, localX)));
  gl::EnableVertexAttribArray(4);
  gl::VertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, fill)));
  gl::EnableVertexAttribArray(5);
  gl::VertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, lod)));
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  gl::BindVertexArray(0);
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "setting up the UI renderer raised " + glErrors;
    return false;
  }
  return true;
}

void UiRenderer::Add(const Quad& q, int program, unsigned texture) {
  // A quad with no texture (0) draws with whichever the batch has.
  Batch* b = batches_.empty() ? nullptr : &batches_.back();
  const bool joins = b && b->program == program && (texture == 0 || b->texture == 0 || b->texture == texture);
  if (!joins) {
    batches_.push_back({program, texture, static_cast<int>(vertices_.size() / 4), 0});
    b = &batches_.back();
  }
  if (b->texture == 0) b->texture = texture;
  ++b->quadCount;
  const std::uint8_t c[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b),
                             ToByte(q.color.a)};
  auto push = [&](float x, float y, float u, float v, float lx, float ly) {
    Vertex vert{x, y, u, v, {c[0], c[1], c[2], c[3]}, lx, ly,
                {q.fill[0], q.fill[1], q.fill[2], q.fill[3]}, q.lod};
    vertices_.push_back(vert);
  };
  push(q.x0, q.y0, q.u0, q.v0, 0, 0);
  push(q.x1, q.y0, q.u1, q.v0, 1, 0);
  push(q.x1, q.y1, q.u1, q.v1, 1, 1);
  push(q.x0, q.y1, q.u0, q.v1, 0, 1);
}

void UiRenderer::Flush(RenderStats& stats) {
  if (vertices_.empty()) return;
  const int quads = static_cast<int>(vertices_.size() / 4);
  gl::BindVertexArray(vao_);
  if (quads > indexedQuads_) {
    // The same two triangles for every quad; grown when a frame needs more.
    int n = std::max(quads, std::max(256, indexedQuads_ * 2));
    std::vector<std::uint32_t> idx(static_cast<size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
      const auto b = static_cast<std::uint32_t>(i * 4);
      const std::uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(q, q + 6, idx.begin() + static_cast<std::ptrdiff_t>(i) * 6);
    }
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                   GL_STATIC_DRAW);
    indexedQuads_ = n;
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
  int current = -1;
  for (const Batch& b : batches_) {
    if (b.program != current) {
      current = b.program;
      const Program& p = programs_[current];
      p.shader.Use();
      gl::Uniform2f(p.screen, static_cast<float>(width_), static_cast<float>(height_));
      gl::Uniform1i(p.texture, 0);
    }
    if (b.texture) gl::BindTexture(GL_TEXTURE_2D, b.texture);
    gl::DrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                     Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.uiDrawCalls;
  }
  vertices_.clear();
  batches_.clear();
}

void UiRenderer::DrawText(const UiTextDraw& text, const Font& font, GlyphAtlas& atlas,
                          RenderStats& stats) {
  if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) return;
  TextLayoutParams p;
  p.fontSize = std::round(text.fontSize);
  if (p.fontSize < 1) p.fontSize = 1;
  p.rect = text.rect;
  p.hAlign = text.hAlign;
  p.vAlign = text.vAlign;
  p.wrap = text.wrap;
  p.lineSpacing = text.lineSpacing;
  TextLayout layout = TextLayout::Build(font, text.text, p);
  const int px = static_cast<int>(p.fontSize);
  const float inv = 1.0f / static_cast<float>(atlas.Size());
  for (const TextLayout::Glyph& g : layout.Glyphs()) {
    // The pen to a quarter pixel: the whole pixels place the quad, the rest is drawn
    // into the glyph's bitmap, so its texels still fall on screen pixels.
    const float steps = std::round(g.x * GlyphAtlas::kPhases);
    float penX = std::floor(steps / GlyphAtlas::kPhases);
    const int phase = static_cast<int>(steps - penX * GlyphAtlas::kPhases);
    const GlyphAtlas::Entry* e = atlas.Get(font, g.glyph, px, phase);
    if (!e) {
      // Atlas full: draw what refers to it now, then start it afresh.
      Flush(stats);
      atlas.Reset();
      e = atlas.Get(font, g.glyph, px, phase);
      if (!e) continue;
    }
    if (e->w == 0) continue;
    Quad q;
    q.x0 = penX + static_cast<float>(e->left);
    q.y1 = g.y + static_cast<float>(e->top);
    q.x1 = q.x0 + static_cast<float>(e->w);
    q.y0 = q.y1 - static_cast<float>(e->h);
    // Bitmap rows run top-down from the entry's first atlas row.
    q.u0 = static_cast<float>(e->x) * inv;
    q.u1 = static_cast<float>(e->x + e->w) * inv;
    q.v1 = static_cast<float>(e->y) * inv;
    q.v0 = static_cast<float>(e->y + e->h) * inv;
    q.color = text.color;
    q.fill[0] = q.fill[1] = q.fill[2] = q.fill[3] = 0;
    q.lod = 0;
    Add(q, kTextured, atlas.Texture());
    ++stats.glyphs;
  }
}

const GlyphAtlas::Entry* UiRenderer::AtlasPicture(const UiQuadDraw& d, GlyphAtlas& atlas,
                                                  const TextureStore& textures, AtlasSource& source,
                                                  RenderStats& stats) {
  // Only what the picture shows once (a part of it, or all of it): a repeated one
  // needs its own texture's wrapping.
  if (!picturesInAtlas_ || d.uv.x < 0 || d.uv.y < 0 || d.uv.x + d.uv.w > 1 || d.uv.y + d.uv.h > 1) return nullptr;
  const std::uint8_t* rgba = nullptr;
  std::uint64_t key = 0;
  if (!textures.AtlasCopy(d.texture, source.width, source.height, rgba, key, source.mipmapped, source.wraps))
    return nullptr;
  if (const GlyphAtlas::Entry* e = atlas.Picture(key, source.width, source.height, rgba, source.wraps, source.mipmapped))
    return e;
  // Atlas full: draw what refers to it now, then start it afresh.
  Flush(stats);
  atlas.Reset();
  return atlas.Picture(key, source.width, source.height, rgba, source.wraps, source.mipmapped);
}

void UiRenderer::Draw(const std::vector<UiDraw>& ui, int width, int height, const Font& font,
                      GlyphAtlas& atlas, const TextureStore& textures, RenderStats& stats) {
  if (ui.empty() || width <= 0 || height <= 0) return;
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  width_ = width;
  height_ = height;
  gl::ActiveTexture(GL_TEXTURE0);

  for (const UiDraw& element : ui) {
    if (const auto* text = std::get_if<UiTextDraw>(&element)) {
      DrawText(*text, font, atlas, stats);
      continue;
    }
    const UiQuadDraw& d = std::get<UiQuadDraw>(element);
    if (d.rect.w <= 0 || d.rect.h <= 0 || d.color.a <= 0) continue;
    const float amount = std::clamp(d.fillAmount, 0.0f, 1.0f);
    if (d.fill != UiFillMethod::None && amount <= 0) continue;
    Quad q;
    q.x0 = d.rect.x;
    q.y0 = d.rect.y;
    q.x1 = d.rect.x + d.rect.w;
    q.y1 = d.rect.y + d.rect.h;
    q.color = d.color;
    q.fill[0] = static_cast<float>(d.fill);
    q.fill[1] = amount;
    q.fill[2] = static_cast<float>(d.fillOrigin);
    q.fill[3] = d.fillClockwise ? 1.0f : 0.0f;
    unsigned tex = d.texture ? textures.GlName(d.texture) : 0;
    if (d.texture && !tex) ++stats.missingTextures;
    const bool filled = d.fill != UiFillMethod::None && amount < 1.0f;
    // Texture coordinates as the picture has them; a part drawn from the interface atlas
    // (when the picture was copied into it) is mapped into its place there.
    const GlyphAtlas::Entry* entry = nullptr;
    AtlasSource source;
    if (tex) {
      q.u0 = d.uv.x;
      q.v0 = d.uv.y;
      q.u1 = d.uv.x + d.uv.w;
      q.v1 = d.uv.y + d.uv.h;
      entry = AtlasPicture(d, atlas, textures, source, stats);
      if (!entry) textures.Describe(d.texture, source.width, source.height, source.mipmapped);
    } else {
      // Plain colour: a large panel in the plain program; a small one, or a cut one, on the
      // atlas' white patch, in the draw of what is around it.
      q.u0 = q.u1 = atlas.WhiteU();
      q.v0 = q.v1 = atlas.WhiteV();
      if (!filled && d.rect.w * d.rect.h > kLargePlainArea) {
        Add(q, kPlain, 0);
        ++stats.uiQuads;
        continue;
      }
      tex = atlas.Texture();
    }
    auto emit = [&](Quad part, int program) {
      // The mipmap level the part's texels per pixel call for (0 without mipmaps).
      if (d.texture && source.mipmapped) {
        const float across = std::fabs(part.u1 - part.u0) * static_cast<float>(source.width) / (part.x1 - part.x0);
        const float up = std::fabs(part.v1 - part.v0) * static_cast<float>(source.height) / (part.y1 - part.y0);
        part.lod = std::clamp(std::log2(std::max({across, up, 1e-6f})), -16.0f, 16.0f);
      }
      // The atlas has the first few levels: a picture drawn smaller still keeps its own texture.
      if (!entry || part.lod > static_cast<float>(GlyphAtlas::kLevels - 1)) {
        Add(part, program, tex);
        return;
      }
      const float inv = 1.0f / static_cast<float>(atlas.Size());
      const float x = static_cast<float>(entry->x) * inv, y = static_cast<float>(entry->y) * inv;
      const float w = static_cast<float>(entry->w) * inv, h = static_cast<float>(entry->h) * inv;
      part.u0 = x + part.u0 * w;
      part.u1 = x + part.u1 * w;
      part.v0 = y + part.v0 * h;
      part.v1 = y + part.v1 * h;
      Add(part, program, atlas.Texture());
      ++stats.uiAtlasPictures;
    };
    if (filled) {
      emit(q, kFill);
    } else if (tex && d.sliceBorder > 0 && d.sliceUv > 0) {
      // Nine parts: corners as they are, edges stretched one way, the centre both ways.
      const float b = std::min({d.sliceBorder, d.rect.w * 0.5f, d.rect.h * 0.5f});
      const float xs[4] = {q.x0, q.x0 + b, q.x1 - b, q.x1};
      const float ys[4] = {q.y0, q.y0 + b, q.y1 - b, q.y1};
      const float su = d.uv.w * d.sliceUv, sv = d.uv.h * d.sliceUv;
      const float us[4] = {q.u0, q.u0 + su, q.u1 - su, q.u1};
      const float vs[4] = {q.v0, q.v0 + sv, q.v1 - sv, q.v1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          Quad part = q;
          part.x0 = xs[i];
          part.x1 = xs[i + 1];
          part.y0 = ys[j];
          part.y1 = ys[j + 1];
          part.u0 = us[i];
          part.u1 = us[i + 1];
          part.v0 = vs[j];
          part.v1 = vs[j + 1];
          if (part.x1 > part.x0 && part.y1 > part.y0) emit(part, kTextured);
        }
    } else {
      emit(q, kTextured);
    }
    ++stats.uiQuads;
  }
  Flush(stats);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

}  // namespace eng
