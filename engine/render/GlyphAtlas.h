// The interface's one texture: glyph bitmaps per (glyph, pixel size, quarter-pixel phase),
// small interface pictures, and a white patch for plain quads, so that a whole interface
// draws from one texture in as few draws as its fill cuts allow.
#pragma once

#include "engine/render/Font.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class GlyphAtlas {
 public:
  struct Entry {
    int x = 0, y = 0, w = 0, h = 0;  ///< texels in the atlas; w == 0: nothing to draw
    int left = 0, top = 0;           ///< glyphs: offset of the bitmap's top-left from the pen
  };

  /// Needs a current GL context. An RGBA8 texture of `size` texels a side.
  explicit GlyphAtlas(int size);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// Pens fall between whole pixels in this many steps: a glyph is rasterised once per
  /// step it is met at, so letters keep the spacing of the font and stay sharp.
  static constexpr int kPhases = 4;
  /// Pictures up to this many texels a side are copied in (larger ones keep their own texture).
  static constexpr int kMaxPicture = 256;

  /// The cached glyph, rasterised with its pen `phase` / kPhases of a pixel right of a
  /// whole pixel and uploaded on first use as white with its coverage as alpha. Null when
  /// the atlas is full: draw what uses it, Reset(), and ask again.
  const Entry* Get(const Font& font, int glyph, int pixelSize, int phase = 0);
  /// Mipmap levels the atlas keeps (0 to kLevels - 1) for mipmapped pictures: enough for one
  /// drawn down to a quarter of its texels.
  static constexpr int kLevels = 3;

  /// A picture's RGBA8 texels (rows bottom-up), copied in on first use under `key` in a
  /// border of the texels filtering at its edge reads from its own texture: those of the
  /// opposite edge when it wraps, else its edge's own. A mipmapped one brings its smaller
  /// levels along, made as its own texture's are. Null when the atlas is full (as Get) or
  /// the picture is too large.
  const Entry* Picture(std::uint64_t key, int width, int height, const std::uint8_t* rgba, bool wraps,
                       bool mipmapped);
  void Reset();

  unsigned Texture() const { return texture_; }
  int Size() const { return size_; }
  /// Texture coordinate of a fully white texel.
  float WhiteU() const { return whiteUv_; }
  float WhiteV() const { return whiteUv_; }
  int ResetCount() const { return resets_; }

 private:
  bool Allocate(int w, int h, int& x, int& y);

  unsigned texture_ = 0;
  int size_ = 0;
  float whiteUv_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int resets_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<std::uint64_t, Entry> pictures_;
  void UploadLevel(int level, int x, int y, int width, int height, const std::uint8_t* rgba, bool wraps, int border);

  std::vector<std::uint8_t> scratch_;  // one upload with its border
};

}  // namespace eng
