/*
 * Turns UTF-8 text into positioned glyphs grouped by line. Build decodes the text, maps each code
 * point to a glyph, cuts the result into index ranges and then places each range in the rect. The
 * code point and glyph arrays share one index, so a range is valid in both. Y grows upwards: the
 * first line sits highest and later baselines are smaller.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

namespace eng {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct Measurer {
  const Font& font;
  float size;
  const std::vector<int>& glyphs;

  // Width of glyphs [b, e) laid side by side with kerning.
  float Width(size_t b, size_t e) const {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
      // Kerning belongs to a pair, so the first glyph has none. The pen loop in Build must add up
      // the same way, or line.width would not match the placed glyphs.
      if (i > b) w += font.Kerning(glyphs[i - 1], glyphs[i], size);
      w += font.Advance(glyphs[i], size);
    }
    return w;
  }
};

}  // namespace

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text. E2 82 AC has extra 2, and cp goes 0x2,
    // 0x82, 0x20AC.
    bool ok = i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // Reject overlong forms, surrogates and values past the Unicode range.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    // Only one byte is skipped, so decoding picks up at the very next one: C0 80 is overlong and
    // gives two U+FFFD.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextLayout TextLayout::Build(const Font& font, std::string_view utf8, const TextLayoutParams& p) {
  TextLayout out;
  const float size = p.fontSize;
  if (size <= 0) return out;
  std::u32string cps = DecodeUtf8(utf8);
  std::vector<int> glyphs(cps.size());
  for (size_t i = 0; i < cps.size(); ++i) glyphs[i] = font.GlyphIndex(cps[i]);
  Measurer m{font, size, glyphs};
  const bool wrap = p.wrap && p.rect.w > 0;
  const float maxW = p.rect.w;

  // Break into lines of [begin, end) ranges, trailing spaces excluded.
  struct Range { size_t b, e; };
  std::vector<Range> ranges;
  size_t i = 0;
  const size_t n = cps.size();
  while (true) {
    size_t pend = i;
    while (pend < n && cps[pend] != U'\n') ++pend;
    size_t pe = pend;
    if (pe > i && cps[pe - 1] == U'\r') --pe;  // CRLF
    // Lay out the paragraph [i, pe).
    size_t lineStart = i;
    bool first = true;
    // The flag lets an empty paragraph through once, so a blank line, or an empty text, still gets
    // a range.
    while (first || lineStart < pe) {
      first = false;
      size_t lineEnd = lineStart, j = lineStart;
      while (true) {
        size_t ws = j;
        while (ws < pe && IsSpace(cps[ws])) ++ws;
        size_t we = ws;
        while (we < pe && !IsSpace(cps[we])) ++we;
        if (ws == pe) break;  // only spaces left
        // Measured from the line start, so kerning and the spaces between words count.
        float w = m.Width(lineStart, we);
        if (!wrap || w <= maxW) {
          lineEnd = we;
          j = we;
          continue;
        }
        // No word has been accepted on this line yet. With maxW 50 and glyphs 10 wide without
        // kerning, an 8-letter word is cut after 5, and the other 3 start the next line.
        if (lineEnd == lineStart) {
          // A word wider than the line: cut it where it stops fitting (at least one glyph).
          size_t k = ws + 1;
          while (k < we && m.Width(lineStart, k + 1) <= maxW) ++k;
          lineEnd = k;
          j = k;
        }
        break;
      }
      ranges.push_back({lineStart, lineEnd});
      if (lineEnd == lineStart) break;  // empty or all-space paragraph
      lineStart = j;
      while (lineStart < pe && IsSpace(cps[lineStart])) ++lineStart;
    }
    if (pend >= n) break;
    i = pend + 1;
  }

  const Font::LineMetrics lm = font.Metrics(size);
  const float lineHeight = lm.LineHeight() * p.lineSpacing;
  const float glyphHeight = lm.ascent - lm.descent;
  // ranges holds at least one entry here, so the subtraction cannot wrap around.
  out.height_ = glyphHeight + lineHeight * static_cast<float>(ranges.size() - 1);
  float top = p.rect.y + p.rect.h;
  // With rect y 0, height 100 and a text 40 high, top is 50 + 20 = 70. Text taller than the rect
  // sticks out evenly at both ends.
  if (p.vAlign == UiTextVAlign::Middle) top = p.rect.y + p.rect.h * 0.5f + out.height_ * 0.5f;
  if (p.vAlign == UiTextVAlign::Bottom) top = p.rect.y + out.height_;

  for (size_t li = 0; li < ranges.size(); ++li) {
    const Range r = ranges[li];
    Line line;
    line.width = m.Width(r.b, r.e);
    line.baseline = std::round(top - lm.ascent - lineHeight * static_cast<float>(li));
    float x = p.rect.x;
    if (p.hAlign == UiTextHAlign::Center) x = p.rect.x + (p.rect.w - line.width) * 0.5f;
    if (p.hAlign == UiTextHAlign::Right) x = p.rect.x + p.rect.w - line.width;
    x = std::round(x);
    line.firstGlyph = static_cast<int>(out.glyphs_.size());
    float pen = 0;
    for (size_t k = r.b; k < r.e; ++k) {
      if (k > r.b) pen += font.Kerning(glyphs[k - 1], glyphs[k], size);
      // The pen as the font has it: rounding each letter to a whole pixel spreads small
      // text unevenly ("HANDL ING"); the renderer places glyphs between pixels.
      if (!IsSpace(cps[k])) out.glyphs_.push_back({glyphs[k], x + pen, line.baseline});
      // Spaces emit no glyph but still move the pen.
      pen += font.Advance(glyphs[k], size);
    }
    line.glyphCount = static_cast<int>(out.glyphs_.size()) - line.firstGlyph;
    out.width_ = std::max(out.width_, line.width);
    out.lines_.push_back(line);
  }
  return out;
}

}  // namespace eng
