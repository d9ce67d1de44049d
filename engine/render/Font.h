// A TrueType font (DejaVu Sans by default) via stb_truetype: metrics, kerning, glyph bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font {
 public:
  /// Reads a .ttf file; on failure returns null and says why in `error`.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  /// Loads DejaVu Sans from the first of SearchPaths() that exists.
  static std::unique_ptr<Font> LoadDefault(std::string& error);
  /// Where LoadDefault looks: $GAME_FONT, $GAME_ASSETS_DIR/fonts, then the system folders.
  static std::vector<std::string> SearchPaths();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  struct LineMetrics {
    float ascent = 0;   ///< above the baseline, positive
    float descent = 0;  ///< below the baseline, negative
    float lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
  };
  LineMetrics Metrics(float pixelSize) const;

  /// Glyph index of a code point; 0 (the "missing" box) when the font lacks it.
  int GlyphIndex(char32_t codepoint) const;
  float Advance(int glyph, float pixelSize) const;
  float Kerning(int leftGlyph, int rightGlyph, float pixelSize) const;

  /// Coverage bitmap of one glyph, rows from the top; `left`/`top` place its top-left
  /// corner relative to the pen on the baseline (x right, y up).
  struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> pixels;
  };
  /// `shiftX` (0..1) moves the outline right by that share of a pixel before it is
  /// rasterised, for pens between whole pixels.
  GlyphBitmap Rasterize(int glyph, float pixelSize, float shiftX = 0) const;

  const std::string& Path() const { return path_; }

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace eng
