#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/GlApi.h"
#include "engine/render/TextureStore.h"

#include <vector>

namespace eng {
namespace {
constexpr int kPad = 1;        // border texels around each entry against filtering bleed
constexpr int kWhiteSize = 4;  // the white patch in the corner
// Entries start on multiples of this, and a mipmapped picture lies this far in from its
// cell's edge: at level k it starts on a whole texel with kAlign >> k texels of border.
constexpr int kAlign = 1 << (GlyphAtlas::kLevels - 1);
int AlignUp(int v) { return (v + kAlign - 1) / kAlign * kAlign; }
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  gl::GenTextures(1, &texture_);
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  // Left undefined: every entry is uploaded with its own border, so no texel outside one
  // is ever sampled.
  for (int k = 0; k < kLevels; ++k)
    gl::TexImage2D(GL_TEXTURE_2D, k, GL_RGBA8, std::max(1, size >> k), std::max(1, size >> k), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
  std::vector<std::uint8_t> white(static_cast<size_t>(kWhiteSize) * kWhiteSize * 4, 255);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  // Glyphs, the white patch and pictures without mipmaps are read from level 0 alone.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  whiteUv_ = (kWhiteSize * 0.5f) / static_cast<float>(size);
  Reset();
  resets_ = 0;
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) gl::DeleteTextures(1, &texture_);
}

void GlyphAtlas::Reset() {
  entries_.clear();
  pictures_.clear();
  // The first shelf starts right of the white patch.
  shelfX_ = kWhiteSize;
  shelfY_ = 0;
  shelfH_ = kWhiteSize;
  ++resets_;
}

bool GlyphAtlas::Allocate(int w, int h, int& x, int& y) {
  w = AlignUp(w);
  h = AlignUp(h);
  if (w > size_ || h > size_) return false;
  shelfX_ = AlignUp(shelfX_);
  if (shelfX_ + w > size_) {
    shelfY_ = AlignUp(shelfY_ + shelfH_);
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > size_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  if (h > shelfH_) shelfH_ = h;
  return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Get(const Font& font, int glyph, int pixelSize, int phase) {
  phase = std::clamp(phase, 0, kPhases - 1);
  const std::uint64_t key = (static_cast<std::uint64_t>(phase) << 48) |
                            (static_cast<std::uint64_t>(glyph & 0xFFFFFFFF) << 16) |
                            static_cast<std::uint64_t>(pixelSize & 0xFFFF);
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  Font::GlyphBitmap bm = font.Rasterize(glyph, static_cast<float>(pixelSize),
                                        static_cast<float>(phase) / static_cast<float>(kPhases));
  Entry e;
  if (bm.width > 0 && bm.height > 0) {
    const int bw = bm.width + 2 * kPad, bh = bm.height + 2 * kPad;
    if (bw > size_ || bh > size_) {
      // Larger than the whole atlas: cache as invisible rather than failing forever.
      return &entries_.emplace(key, e).first->second;
    }
    int x = 0, y = 0;
    if (!Allocate(bw, bh, x, y)) return nullptr;
    // White with the coverage as alpha, in a clear border; bitmap rows stay top-down
    // from the entry's first row, as the renderer reads them.
    scratch_.assign(static_cast<size_t>(bw) * bh * 4, 255);
    for (int r = 0; r < bh; ++r)
      for (int c = 0; c < bw; ++c) {
        const int sr = r - kPad, sc = c - kPad;
        const bool inside = sr >= 0 && sc >= 0 && sr < bm.height && sc < bm.width;
        scratch_[(static_cast<size_t>(r) * bw + c) * 4 + 3] =
            inside ? bm.pixels[static_cast<size_t>(sr) * bm.width + sc] : 0;
      }
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    e = {x + kPad, y + kPad, bm.width, bm.height, bm.left, bm.top};
  }
  return &entries_.emplace(key, e).first->second;
}

void GlyphAtlas::UploadLevel(int level, int x, int y, int width, int height, const std::uint8_t* rgba, bool wraps,
                             int border) {
  const int bw = width + 2 * border, bh = height + 2 * border;
  auto source = [wraps](int i, int n) { return wraps ? (i % n + n) % n : std::clamp(i, 0, n - 1); };
  scratch_.resize(static_cast<size_t>(bw) * bh * 4);
  for (int r = 0; r < bh; ++r) {
    const int sr = source(r - border, height);
    for (int c = 0; c < bw; ++c) {
      const int sc = source(c - border, width);
      const std::uint8_t* s = &rgba[(static_cast<size_t>(sr) * width + sc) * 4];
      std::copy(s, s + 4, &scratch_[(static_cast<size_t>(r) * bw + c) * 4]);
    }
  }
  gl::TexSubImage2D(GL_TEXTURE_2D, level, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
}

const GlyphAtlas::Entry* GlyphAtlas::Picture(std::uint64_t key, int width, int height, const std::uint8_t* rgba,
                                             bool wraps, bool mipmapped) {
  if (auto it = pictures_.find(key); it != pictures_.end()) return &it->second;
  if (width <= 0 || height <= 0 || width > kMaxPicture || height > kMaxPicture || !rgba) return nullptr;
  const int border = mipmapped ? kAlign : kPad;
  int x = 0, y = 0;
  if (!Allocate(width + 2 * border, height + 2 * border, x, y)) return nullptr;
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  UploadLevel(0, x, y, width, height, rgba, wraps, border);
  if (mipmapped) {
    // The same levels as the picture's own texture has (TextureStore::HalveLevel).
    std::vector<std::uint8_t> level(rgba, rgba + static_cast<size_t>(width) * height * 4), next;
    int w = width, h = height;
    for (int k = 1; k < kLevels; ++k) {
      int nw = 0, nh = 0;
      TextureStore::HalveLevel(level, w, h, next, nw, nh);
      level.swap(next);
      w = nw;
      h = nh;
      UploadLevel(k, x >> k, y >> k, w, h, level.data(), wraps, kAlign >> k);
    }
  }
  return &pictures_.emplace(key, Entry{x + border, y + border, width, height, 0, 0}).first->second;
}

}  // namespace eng
