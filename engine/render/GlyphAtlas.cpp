/*
 * Packs rasterised glyphs into one single-channel texture, on shelves filled left to right and
 * stacked by increasing y. Get answers from the entry map or rasterises, allocates and uploads;
 * when no room is left it returns null, and the caller must Reset before asking again. Reset
 * empties the map, so entry pointers obtained earlier become invalid.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/GlApi.h"

#include <vector>

namespace eng {
namespace {
constexpr int kPad = 1;        // empty texels around each glyph against filtering bleed
constexpr int kWhiteSize = 4;  // the white patch in the corner
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  gl::GenTextures(1, &texture_);
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  std::vector<std::uint8_t> zero(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < kWhiteSize; ++y)
    for (int x = 0; x < kWhiteSize; ++x) zero[static_cast<size_t>(y) * size + x] = 255;
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The centre of the patch: size 1024 gives 2 / 1024, where linear filtering blends four white
  // texels.
  whiteUv_ = (kWhiteSize * 0.5f) / static_cast<float>(size);
  Reset();
  // Reset() has just counted itself; the count starts with the next one.
  resets_ = 0;
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) gl::DeleteTextures(1, &texture_);
}

void GlyphAtlas::Reset() {
  entries_.clear();
  // The first shelf starts right of the white patch.
  shelfX_ = kWhiteSize + kPad;
  shelfY_ = 0;
  shelfH_ = kWhiteSize;
  ++resets_;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
  if (w > size_ || h > size_) return false;
  // With size 64, a 10 x 12 glyph after a reset lands at (5, 0) and moves shelfX_ to 16; a 50-wide
  // one then needs 66, so it opens a shelf at y = 0 + 12 + 1 = 13.
  if (shelfX_ + w > size_) {
    shelfY_ += shelfH_ + kPad;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  if (h > shelfH_) shelfH_ = h;
  return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Get(const Font& font, int glyph, int pixelSize, int phase) {
  phase = std::clamp(phase, 0, kPhases - 1);
  // Size takes bits 0-15, glyph 16-47 and phase 48 up, so the fields cannot overlap.
  const std::uint64_t key = (static_cast<std::uint64_t>(phase) << 48) |
                            (static_cast<std::uint64_t>(glyph & 0xFFFFFFFF) << 16) |
                            static_cast<std::uint64_t>(pixelSize & 0xFFFF);
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  Font::GlyphBitmap bm = font.Rasterize(glyph, static_cast<float>(pixelSize),
                                        static_cast<float>(phase) / static_cast<float>(kPhases));
  Entry e;
  // An empty bitmap skips the upload and is cached with w == 0.
  if (bm.width > 0 && bm.height > 0) {
    if (bm.width + kPad > size_ || bm.height + kPad > size_) {
      // Larger than the whole atlas: cache as invisible rather than failing forever.
      return &entries_.emplace(key, e).first->second;
    }
    int x = 0, y = 0;
    // Nothing is cached on failure, so the same request can succeed after a Reset().
    if (!Allocate(bm.width, bm.height, x, y)) return nullptr;
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, bm.width, bm.height, GL_RED, GL_UNSIGNED_BYTE,
                      bm.pixels.data());
    e = {x, y, bm.width, bm.height, bm.left, bm.top};
  }
  return &entries_.emplace(key, e).first->second;
}

}  // namespace eng
