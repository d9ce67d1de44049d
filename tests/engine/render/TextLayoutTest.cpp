// Text layout with the real DejaVu Sans: UTF-8, line breaks, wrapping and alignment.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng {
namespace {

// Loads the default font anew for each test and lays text out at font size 20. Expected widths
// come from the same layout code, so the tests check how results relate to each other instead of
// fixed pixel numbers.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = Font::LoadDefault(error);
    ASSERT_TRUE(font_) << error;
  }
  TextLayout Lay(std::string_view s, DrawRect rect, bool wrap = true,
                 UiTextHAlign h = UiTextHAlign::Left, UiTextVAlign v = UiTextVAlign::Top) {
    TextLayoutParams p;
    p.fontSize = 20;
    p.rect = rect;
    p.wrap = wrap;
    p.hAlign = h;
    p.vAlign = v;
    return TextLayout::Build(*font_, s, p);
  }
  // Wrapping is off and the rectangle is a million units wide, so this is the natural width of the
  // text on one line. Wrap limits and alignment offsets below are derived from it.
  float Width(std::string_view s) { return Lay(s, {0, 0, 1e6f, 100}, false).Width(); }
  std::unique_ptr<Font> font_;
};

TEST(Utf8, DecodesValidTextAndReplacesMalformedBytes) {
  EXPECT_EQ(TextLayout::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(TextLayout::DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  // Each byte of a broken sequence gets its own U+FFFD, so two stray bytes give two replacements,
  // not one.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xE2\x82"), (std::u32string{0xFFFD, 0xFFFD}));   // cut short
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));   // overlong
  EXPECT_EQ(TextLayout::DecodeUtf8("\xED\xA0\x80").front(), 0xFFFDu);               // surrogate
}

TEST(FontLoading, MissingFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(Font::Load("/no/such/font.ttf", error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
}

TEST_F(TextLayoutTest, WrapsAtWordsAndDropsTheSpaceAtTheBreak) {
  const float fits = Width("one two") + 2;
  TextLayout t = Lay("one two three", {0, 0, fits, 200});
  ASSERT_EQ(t.Lines().size(), 2u);
  // Spaces yield no glyph: "one two" has seven characters but counts 3 + 3 = 6.
  EXPECT_EQ(t.Lines()[0].glyphCount, 6);
  EXPECT_EQ(t.Lines()[1].glyphCount, 5);
  EXPECT_LE(t.Lines()[0].width, fits);
  EXPECT_NEAR(t.Lines()[1].width, Width("three"), 0.01f);

  EXPECT_EQ(Lay("one two three", {0, 0, fits, 200}, false).Lines().size(), 1u);
}

TEST_F(TextLayoutTest, CutsAWordLongerThanTheLine) {
  const float w = Width("abc") + 1;
  TextLayout t = Lay("abcdefghij", {0, 0, w, 200});
  EXPECT_GE(t.Lines().size(), 3u);
  int glyphs = 0;
  for (const auto& l : t.Lines()) {
    EXPECT_LE(l.width, w);
    EXPECT_GE(l.glyphCount, 1);
    glyphs += l.glyphCount;
  }
  // The line counts add up to the ten letters, so no letter is lost or repeated at a cut.
  EXPECT_EQ(glyphs, 10);
  // Even a line narrower than one glyph makes progress.
  EXPECT_EQ(Lay("abc", {0, 0, 1, 200}).Lines().size(), 3u);
}

TEST_F(TextLayoutTest, NewlinesBreakAndEmptyLinesKeepTheirHeight) {
  TextLayout t = Lay("a\n\nb\r\nc", {0, 0, 500, 500});
  // The lines are "a", an empty one, "b" and "c": "\r\n" is a single break, and the three glyphs
  // counted below show that '\r' draws nothing.
  ASSERT_EQ(t.Lines().size(), 4u);
  const float lineHeight = font_->Metrics(20).LineHeight();
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(t.Lines()[i - 1].baseline - t.Lines()[i].baseline, lineHeight, 1.0f);
  EXPECT_EQ(t.Lines()[1].glyphCount, 0);
  EXPECT_EQ(t.Glyphs().size(), 3u);
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlockInsideTheRect) {
  const DrawRect r{100, 50, 300, 200};
  const float w = Width("Go");
  const Font::LineMetrics m = font_->Metrics(20);
  TextLayout left = Lay("Go", r, true, UiTextHAlign::Left, UiTextVAlign::Top);
  EXPECT_NEAR(left.Glyphs().front().x, 100, 0.5f);
  EXPECT_NEAR(left.Lines()[0].baseline, 250 - m.ascent, 1.0f);
  TextLayout centre = Lay("Go", r, true, UiTextHAlign::Center, UiTextVAlign::Middle);
  EXPECT_NEAR(centre.Glyphs().front().x, 100 + (300 - w) / 2, 1.0f);
  // With y upwards the rect spans 50 to 250, so its middle is 150. Descent is negative, which
  // makes ascent - descent the block height; half of it above 150 is the block's top, and the
  // baseline lies one ascent below that.
  EXPECT_NEAR(centre.Lines()[0].baseline, 150 + (m.ascent - m.descent) / 2 - m.ascent, 1.0f);
  TextLayout right = Lay("Go", r, true, UiTextHAlign::Right, UiTextVAlign::Bottom);
  EXPECT_NEAR(right.Glyphs().front().x, 400 - w, 1.0f);
  EXPECT_NEAR(right.Lines()[0].baseline, 50 - m.descent, 1.0f);
  // Letters keep the font's spacing: the line starts on a whole pixel, the second letter
  // one advance (and kerning) further, not rounded to a pixel.
  ASSERT_EQ(centre.Glyphs().size(), 2u);
  EXPECT_EQ(centre.Glyphs()[0].x, std::round(centre.Glyphs()[0].x));
  // Taking the width of "o" from that of "Go" leaves the advance of "G" plus the kerning of the
  // pair.
  EXPECT_NEAR(centre.Glyphs()[1].x - centre.Glyphs()[0].x, Width("Go") - Width("o"), 1e-3f);
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
  const int a = font_->GlyphIndex(U'A'), v = font_->GlyphIndex(U'V');
  EXPECT_LT(font_->Kerning(a, v, 20), 0.0f);
  EXPECT_LT(Width("AV"), font_->Advance(a, 20) + font_->Advance(v, 20));
}

}  // namespace
}  // namespace eng
