// A glyph bitmap cache per (glyph, pixel size, quarter-pixel phase) in one texture, with a
// white patch for plain quads.
#pragma once

#include "engine/render/Font.h"

#include <cstdint>
#include <unordered_map>

namespace eng {

class GlyphAtlas {
 public:
  struct Entry {
    int x = 0, y = 0, w = 0, h = 0;  ///< texels in the atlas; w == 0: nothing to draw
    int left = 0, top = 0;           ///< offset of the bitmap's top-left from the pen
  };

  /// Needs a current GL context.
  explicit GlyphAtlas(int size);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// Pens fall between whole pixels in this many steps: a glyph is rasterised once per
  /// step it is met at, so letters keep the spacing of the font and stay sharp.
  static constexpr int kPhases = 4;

  /// The cached glyph, rasterised with its pen `phase` / kPhases of a pixel right of a
  /// whole pixel and uploaded on first use. Null when the atlas is full: draw what uses
  /// it, Reset(), and ask again.
  const Entry* Get(const Font& font, int glyph, int pixelSize, int phase = 0);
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
};

}  // namespace eng
