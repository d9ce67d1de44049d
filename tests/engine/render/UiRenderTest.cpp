// Screen-space UI drawn offscreen: text placement, fill methods, textures, order.
#include "tests/engine/render/RenderFixture.h"

#include <cmath>

namespace eng::test {
namespace {

// Channel values up to 3 still count as black, so tiny rounding differences are not taken for ink.
// Alpha is not looked at.
bool Black(Rgba c) { return c.r < 4 && c.g < 4 && c.b < 4; }
bool NotBlack(Rgba c) { return !Black(c); }

// Draws into a 400 by 300 target. UI rects and pixel reads share the same axes, with y growing
// upwards, so a rect's coordinates can be used for counting pixels without a flip.
class UiRender : public RenderTest {
 protected:
  void SetUp() override { Open(400, 300); }
  // Black background, one element.
  Image DrawOne(const UiDraw& element) {
    RenderList list;
    list.clearColor = Color::Black();
    list.ui.push_back(element);
    return Draw(list);
  }
  // Turns position and size into the two corners that Count takes: {100, 50, 200, 100} becomes
  // (100, 50) to (300, 150). The casts drop fractions, so pass whole coordinates for an exact
  // area.
  static int Inside(const Image& img, DrawRect r) {
    return img.Count(int(r.x), int(r.y), int(r.x + r.w), int(r.y + r.h), NotBlack);
  }
};

TEST_F(UiRender, TextStaysInsideItsRect) {
  const DrawRect rect{100, 120, 160, 80};
  for (auto [h, v] : {std::pair{UiTextHAlign::Left, UiTextVAlign::Top},
                      {UiTextHAlign::Center, UiTextVAlign::Middle},
                      {UiTextHAlign::Right, UiTextVAlign::Bottom}}) {
    UiTextDraw t;
    t.text = "88";
    t.rect = rect;
    t.fontSize = 48;
    t.hAlign = h;
    t.vAlign = v;
    Image img = DrawOne(t);
    const int inside = Inside(img, rect);
    EXPECT_GT(inside, 300) << "the digits leave a mark";
    // If the count over the whole image equals the count inside the rect, no inked pixel can lie
    // outside it.
    EXPECT_EQ(img.CountAll(NotBlack), inside) << "nothing outside the rect";
    EXPECT_GT(renderer_->Stats().glyphs, 1);
  }
}

// Small text keeps the font's spacing: a row of one letter whose advance is no whole
// number of pixels (6.67 here) shows its letters evenly spaced, not one gap a pixel wider
// every few letters.
TEST_F(UiRender, RepeatedLettersAreEvenlySpaced) {
  UiTextDraw t;
  t.text = "llllllll";
  t.rect = {20, 100, 360, 60};
  t.fontSize = 24;
  Image img = DrawOne(t);
  // Ink per column, and the centre of each letter's run of inked columns.
  std::vector<double> centres;
  double sum = 0, weighted = 0;
  // Runs one column past the right edge. That column has no ink, so a letter touching the edge is
  // still closed and counted; the x test in the inner loop keeps At from reading outside the
  // image.
  for (int x = 0; x <= img.Width(); ++x) {
    double ink = 0;
    for (int y = 0; x < img.Width() && y < img.Height(); ++y) ink += img.At(x, y).r;
    if (ink > 0) {
      sum += ink;
      // Weighting by ink gives a centre finer than a pixel: ink 100 in column 10 and 300 in column
      // 11 gives (1000 + 3300) / 400 = 10.75.
      weighted += ink * x;
    } else if (sum > 0) {
      // The first empty column after ink ends a letter. Resetting the sum to zero also marks that
      // no letter is open, so further empty columns add nothing.
      centres.push_back(weighted / sum);
      sum = weighted = 0;
    }
  }
  ASSERT_EQ(centres.size(), 8u) << "the letters ran together or broke apart";
  const Font& font = renderer_->GetFont();
  const float advance = font.Advance(font.GlyphIndex(U'l'), 24);
  double least = 1e9, most = 0;
  for (size_t i = 1; i < centres.size(); ++i) {
    least = std::min(least, centres[i] - centres[i - 1]);
    most = std::max(most, centres[i] - centres[i - 1]);
  }
  // Rounding each letter to a whole pixel would mix gaps of 6 and 7 pixels, a spread of 1, which
  // this limit rejects.
  EXPECT_LT(most - least, 0.5) << "gaps from " << least << " to " << most << " pixels";
  // Eight letters have seven gaps, so this is the average gap, compared with the font's unrounded
  // advance.
  EXPECT_NEAR((centres.back() - centres.front()) / 7, advance, 0.2);
}

TEST_F(UiRender, TextAlignmentMovesTheInk) {
  const DrawRect rect{20, 20, 360, 260};
  auto draw = [&](UiTextHAlign h, UiTextVAlign v) {
    UiTextDraw t;
    t.text = "Go";
    t.rect = rect;
    t.fontSize = 40;
    t.hAlign = h;
    t.vAlign = v;
    return DrawOne(t);
  };
  Image topLeft = draw(UiTextHAlign::Left, UiTextVAlign::Top);
  EXPECT_EQ(topLeft.Count(0, 0, 200, 300, NotBlack), topLeft.CountAll(NotBlack));
  // The top of the screen is the high end of y, so top-aligned ink must lie between rows 200 and
  // 300.
  EXPECT_EQ(topLeft.Count(0, 200, 400, 300, NotBlack), topLeft.CountAll(NotBlack));
  Image bottomRight = draw(UiTextHAlign::Right, UiTextVAlign::Bottom);
  EXPECT_EQ(bottomRight.Count(200, 0, 400, 100, NotBlack), bottomRight.CountAll(NotBlack));
  Image centre = draw(UiTextHAlign::Center, UiTextVAlign::Middle);
  // The rect's centre is (20 + 180, 20 + 130) = (200, 150), and this box reaches 50 pixels to each
  // side of it.
  EXPECT_EQ(centre.Count(150, 100, 250, 200, NotBlack), centre.CountAll(NotBlack));
  EXPECT_GT(centre.CountAll(NotBlack), 200);
}

TEST_F(UiRender, ColouredTextKeepsItsColour) {
  UiTextDraw t;
  t.text = "HUD";
  t.rect = {10, 10, 380, 280};
  t.fontSize = 64;
  t.color = Color::Green();
  Image img = DrawOne(t);
  int green = img.CountAll([](Rgba c) { return c.g > 250 && c.r < 5 && c.b < 5; });
  EXPECT_GT(green, 500);  // glyph interiors are fully covered
  // Smoothed edges may be a darker green, but no pixel may pick up red or blue.
  EXPECT_EQ(img.CountAll([](Rgba c) { return c.r > 4 || c.b > 4; }), 0);
}

TEST_F(UiRender, HorizontalAndVerticalFillCoverTheirShare) {
  const DrawRect r{100, 50, 200, 100};
  struct Case {
    UiFillMethod method;
    int origin;
    float amount;
    DrawRect covered;
  };
  // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. For example,
  // horizontal 0.25 from the right covers 200 * 0.25 = 50 pixels, from x = 250 to 300; vertical
  // 0.3 from the top covers 30 rows, from y = 120 to 150.
  const Case cases[] = {
      {UiFillMethod::Horizontal, 0, 0.5f, {100, 50, 100, 100}},
      {UiFillMethod::Horizontal, 1, 0.25f, {250, 50, 50, 100}},
      {UiFillMethod::Vertical, 0, 0.5f, {100, 50, 200, 50}},
      {UiFillMethod::Vertical, 1, 0.3f, {100, 120, 200, 30}},
      {UiFillMethod::None, 0, 0.2f, r},  // no fill method: amount is ignored
  };
  for (const Case& c : cases) {
    UiQuadDraw q;
    q.rect = r;
    q.fill = c.method;
    q.fillOrigin = c.origin;
    q.fillAmount = c.amount;
    Image img = DrawOne(q);
    const int area = int(c.covered.w * c.covered.h);
    // Both counts are needed: the first shows that the expected part is filled, the second that
    // hardly anything else is. The tolerance is two percent of the covered area.
    EXPECT_NEAR(Inside(img, c.covered), area, area / 50) << int(c.method) << "/" << c.origin;
    EXPECT_NEAR(img.CountAll(NotBlack), area, area / 50) << int(c.method) << "/" << c.origin;
  }
}

TEST_F(UiRender, RadialFillCoversTheExpectedShareFromItsOrigin) {
  const DrawRect r{100, 50, 200, 200};
  const float area = r.w * r.h;
  for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    UiQuadDraw q;
    q.rect = r;
    q.fill = UiFillMethod::Radial360;
    q.fillAmount = amount;
    Image img = DrawOne(q);
    // The tolerance is one percent of the full 40000 pixels, so 400, whatever the amount. An
    // eighth should cover about 5000.
    EXPECT_NEAR(img.CountAll(NotBlack), amount * area, area * 0.01f) << amount;
  }
  // A quarter from the bottom, clockwise on screen, is the bottom-left quadrant;
  // counter-clockwise it is the bottom-right one.
  UiQuadDraw q;
  q.rect = r;
  q.fill = UiFillMethod::Radial360;
  q.fillAmount = 0.25f;
  Image cw = DrawOne(q);
  EXPECT_NEAR(Inside(cw, {100, 50, 100, 100}), 10000, 200);
  q.fillClockwise = false;
  Image ccw = DrawOne(q);
  EXPECT_NEAR(Inside(ccw, {200, 50, 100, 100}), 10000, 200);
  q.fillOrigin = 2;  // from the top, counter-clockwise: the top-left quadrant
  Image top = DrawOne(q);
  EXPECT_NEAR(Inside(top, {100, 150, 100, 100}), 10000, 200);

  q.fillAmount = 0;
  EXPECT_EQ(DrawOne(q).CountAll(NotBlack), 0);
  // An empty fill submits no quad at all. The count also has to start afresh with each draw, or
  // the earlier quads would still show here.
  EXPECT_EQ(renderer_->Stats().uiQuads, 0);
}

TEST_F(UiRender, TexturedQuadShowsTheTextureRightWayUp) {
  // 1x2 texels: row 0 (bottom) red, row 1 (top) blue.
  const std::uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  TextureId tex = renderer_->CreateTexture(1, 2, px, {.smooth = false});
  UiQuadDraw q;
  q.rect = {0, 0, 400, 300};
  q.texture = tex;
  Image img = DrawOne(q);
  EXPECT_TRUE(Near(img.At(200, 50), 255, 0, 0, 1));
  EXPECT_TRUE(Near(img.At(200, 250), 0, 0, 255, 1));
  q.color = {1, 1, 1, 0.5f};
  // Half-transparent white over black halves the texture colour: 255 * 0.5 = 127.5, hence 128 with
  // a tolerance of 2.
  EXPECT_TRUE(Near(DrawOne(q).At(200, 50), 128, 0, 0, 2));

  // A cut textured image keeps the texture in place rather than squeezing it.
  q.color = Color::White();
  q.fill = UiFillMethod::Vertical;
  q.fillAmount = 0.25f;
  Image cut = DrawOne(q);
  // A quarter of 300 rows leaves rows 0 to 74. Squeezing the whole texture into them would put
  // blue from about row 37 up, so red at row 50 shows that the texture was cut instead.
  EXPECT_TRUE(Near(cut.At(200, 50), 255, 0, 0, 1));
  EXPECT_TRUE(Near(cut.At(200, 100), 0, 0, 0, 1));
  EXPECT_NEAR(cut.CountAll(NotBlack), 400 * 75, 400);
}

TEST_F(UiRender, LaterElementsDrawOnTopAndTheSceneStaysUnder) {
  RenderList list;
  list.clearColor = Color::Blue();
  UiQuadDraw panel;
  panel.rect = {50, 50, 300, 200};
  panel.color = Color::Red();
  UiTextDraw label;
  label.text = "PLAY";
  label.rect = {50, 50, 300, 200};
  label.fontSize = 80;
  label.hAlign = UiTextHAlign::Center;
  label.vAlign = UiTextVAlign::Middle;
  label.color = Color::White();
  UiQuadDraw cover;
  cover.rect = {50, 50, 150, 200};
  cover.color = Color::Green();
  list.AddQuad(panel);
  list.AddText(label);
  // Added last, over the left half of panel and label. The kinds go quad, text, quad, so gathering
  // all quads ahead of the text would leave white letters on the cover.
  list.AddQuad(cover);
  Image img = Draw(list);
  auto white = [](Rgba c) { return c.r > 250 && c.g > 250 && c.b > 250; };
  EXPECT_GT(img.Count(200, 50, 350, 250, white), 300);     // text over the panel
  EXPECT_EQ(img.Count(50, 50, 200, 250, white), 0);        // the cover hides its half
  EXPECT_TRUE(Near(img.At(60, 60), 0, 255, 0, 1));
  EXPECT_TRUE(Near(img.At(340, 60), 255, 0, 0, 1));
  EXPECT_TRUE(Near(img.At(10, 10), 0, 0, 255, 1));
}

// Small plain quads, texts, small pictures and sliced pictures in any order draw from the
// interface atlas in one call; a fill cut is a call of its own between them, and a large
// plain panel draws in the cheaper plain program. The atlas
// changes nothing on screen: the same interface drawn with every picture from its own
// texture shows the same pixels, also for a mipmapped picture drawn smaller than its
// texels (from the atlas' first levels, or its own texture when smaller still).
TEST_F(UiRender, AnInterfaceDrawsFromItsAtlasInOneCallAndLooksTheSame) {
  std::vector<std::uint8_t> px(16 * 16 * 4);
  for (int i = 0; i < 16 * 16; ++i) {
    const int x = i % 16, y = i / 16;
    px[i * 4 + 0] = static_cast<std::uint8_t>(x * 16);
    px[i * 4 + 1] = static_cast<std::uint8_t>(y * 16);
    px[i * 4 + 2] = ((x / 4 + y / 4) % 2) ? 255 : 40;
    px[i * 4 + 3] = static_cast<std::uint8_t>(128 + x * 8);
  }
  auto draw = [&](bool picturesInAtlas, bool fill) {
    renderer_.reset();
    std::string error;
    RendererParams params;
    params.picturesInAtlas = picturesInAtlas;
    renderer_ = GlRenderer::Create(params, error);
    EXPECT_TRUE(renderer_) << error;
    // Without filtering along grazing views: the software rasteriser's filter samples a
    // mipmapped texture otherwise even where it is magnified.
    renderer_->ApplySettings(Graphics::SettingsFor(GraphicsPreset::Low, true));
    const TextureId plain = renderer_->CreateTexture(16, 16, px.data(), {.repeat = false});
    const TextureId mipmapped = renderer_->CreateTexture(16, 16, px.data(), {.mipmaps = true});  // wraps
    RenderList list;
    list.clearColor = Color::Black();
    UiQuadDraw dim;  // a large plain panel: the plain program, without a lookup per pixel
    dim.rect = {0, 0, 400, 300};
    dim.color = {0.1f, 0.1f, 0.1f, 0.5f};
    list.AddQuad(dim);
    for (int i = 0; i < 4; ++i) {
      UiQuadDraw back;  // small ones share the atlas' draw
      back.rect = {float(i * 100), 200, 60, 60};
      back.color = {0.2f, 0.3f, 0.6f, 1};
      list.AddQuad(back);
      UiTextDraw t;
      t.text = "Go " + std::to_string(i);
      t.rect = back.rect;
      t.fontSize = 24;
      list.AddText(t);
      UiQuadDraw sliced;
      sliced.rect = {float(i * 100), 120, 90, 60};
      sliced.texture = i % 2 ? mipmapped : plain;
      sliced.sliceBorder = 12;  // 4 texels a corner, magnified
      sliced.sliceUv = 0.25f;
      list.AddQuad(sliced);
    }
    if (fill) {
      UiQuadDraw bar;
      bar.rect = {0, 90, 400, 20};
      bar.fill = UiFillMethod::Horizontal;
      bar.fillAmount = 0.5f;
      list.AddQuad(bar);
    }
    UiQuadDraw big, small, tiny;
    big.rect = {20, 10, 64, 64};
    big.texture = mipmapped;
    small.rect = {100, 10, 6, 6};  // between the mipmaps' second and third levels
    small.texture = mipmapped;
    tiny.rect = {120, 10, 2, 2};  // an eighth of its texels: the fourth level
    tiny.texture = mipmapped;
    list.AddQuad(big);
    list.AddQuad(small);
    list.AddQuad(tiny);
    return Draw(list);
  };

  Image atlas = draw(true, false);
  EXPECT_EQ(renderer_->Stats().uiDrawCalls, 3) << "the large panel, one call, one for the picture drawn tiny";
  EXPECT_EQ(renderer_->Stats().uiAtlasPictures, 4 * 9 + 2);
  EXPECT_EQ(renderer_->Stats().uiQuads, 12);
  EXPECT_EQ(renderer_->Stats().glyphs, 12);
  draw(true, true);
  EXPECT_EQ(renderer_->Stats().uiDrawCalls, 5) << "the panel, before the fill, the fill, after it, the tiny picture";
  Image separate = draw(false, false);
  EXPECT_EQ(renderer_->Stats().uiDrawCalls, 9) << "a call for each change of texture";
  int differ = 0;
  for (int y = 0; y < atlas.Height(); ++y)
    for (int x = 0; x < atlas.Width(); ++x) {
      const Rgba a = atlas.At(x, y), b = separate.At(x, y);
      differ += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
    }
  EXPECT_EQ(differ, 0) << "pictures from the atlas look otherwise than from their own textures";
  EXPECT_GT(atlas.Count(20, 10, 84, 74, NotBlack), 3000) << "the picture was drawn";
  EXPECT_EQ(atlas.Count(100, 10, 106, 16, NotBlack), 36) << "the small picture was drawn";
}

TEST_F(UiRender, ManyGlyphSizesOverflowTheAtlasWithoutLosingText) {
  // A small atlas fills up quickly; every text must still be drawn.
  renderer_.reset();
  std::string error;
  RendererParams params;
  params.glyphAtlasSize = 128;
  renderer_ = GlRenderer::Create(params, error);
  ASSERT_TRUE(renderer_) << error;
  RenderList list;
  list.clearColor = Color::Black();
  for (int i = 0; i < 6; ++i) {
    UiTextDraw t;
    t.text = "ABCDEFGHIJ";
    t.rect = {0, float(i * 50), 400, 50};
    // Sizes run from 20 to 40 in steps of 4, so six rows of ten letters ask for sixty different
    // glyph images.
    t.fontSize = float(20 + i * 4);
    list.AddText(t);
  }
  Image img = Draw(list);
  for (int i = 0; i < 6; ++i)
    EXPECT_GT(img.Count(0, i * 50, 400, i * 50 + 50, NotBlack), 200) << "row " << i;
  // All 6 * 10 letters must be counted, so running out of atlas space may not drop any. The ink
  // check above shows that each row also reached the image.
  EXPECT_EQ(renderer_->Stats().glyphs, 60);
}

}  // namespace
}  // namespace eng::test
