// Places a UTF-8 text's glyphs in a rect: line breaks, wrapping, kerning, alignment (pixels).
#pragma once

#include "engine/render/Font.h"
#include "engine/render/RenderList.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextLayoutParams {
  float fontSize = 24.0f;
  DrawRect rect;
  UiTextHAlign hAlign = UiTextHAlign::Left;
  UiTextVAlign vAlign = UiTextVAlign::Top;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

class TextLayout {
 public:
  struct Glyph {
    int glyph = 0;
    float x = 0, y = 0;  ///< pen position on the baseline, whole pixels
  };
  struct Line {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0;  ///< without trailing spaces
    float baseline = 0;
  };

  static TextLayout Build(const Font& font, std::string_view utf8, const TextLayoutParams& p);

  /// Decodes UTF-8; malformed bytes become U+FFFD.
  static std::u32string DecodeUtf8(std::string_view utf8);

  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  const std::vector<Line>& Lines() const { return lines_; }
  float Width() const { return width_; }    ///< widest line
  float Height() const { return height_; }  ///< from the first line's ascent to the last's descent

 private:
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  float width_ = 0, height_ = 0;
};

}  // namespace eng
