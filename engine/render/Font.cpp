/*
 * Loads a TrueType file into memory and answers metric, kerning and bitmap queries on it through
 * stb_truetype. Load parses the file once into Impl; the const queries afterwards only read that
 * state. They take glyph indices, so callers turn a code point into one with GlyphIndex first.
 * Values stored in font units are scaled to pixels on each call, which lets one Font serve every
 * size.
 */
#include "engine/render/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

struct Font::Impl {
  // The parsed info keeps pointing into these bytes, so they must stay unchanged and live as long
  // as it does.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  int asciiGlyphs[128] = {};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font file " + path;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  Impl& im = *font->impl_;
  im.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file has no bytes for stb to inspect, so it takes the same failure path as a bad
  // header. Index 0 selects the first font when the file is a collection.
  int offset = im.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(im.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
    error = "not a TrueType font: " + path;
    return nullptr;
  }
  stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
  for (int c = 0; c < 128; ++c) im.asciiGlyphs[c] = stbtt_FindGlyphIndex(&im.info, c);
  font->path_ = path;
  return font;
}

std::vector<std::string> Font::SearchPaths() {
  std::vector<std::string> paths;
  if (const char* f = std::getenv("GAME_FONT"); f && *f) paths.emplace_back(f);
  if (const char* a = std::getenv("GAME_ASSETS_DIR"); a && *a)
    paths.push_back(std::string(a) + "/fonts/DejaVuSans.ttf");
  paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  paths.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
  paths.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
  paths.emplace_back("/usr/local/share/fonts/DejaVuSans.ttf");
  return paths;
}

std::unique_ptr<Font> Font::LoadDefault(std::string& error) {
  std::string tried;
  for (const auto& p : SearchPaths()) {
    // The first path that opens decides the result: if it turns out not to be a font, Load's error
    // is returned and later paths are not tried.
    if (std::ifstream(p, std::ios::binary)) return Load(p, error);
    tried += (tried.empty() ? "" : ", ") + p;
  }
  error = "font DejaVuSans.ttf not found (tried " + tried +
          "); install the fonts-dejavu-core package or set GAME_FONT";
  return nullptr;
}

Font::LineMetrics Font::Metrics(float pixelSize) const {
  // pixelSize is the height of the em square, not of ascent plus descent. With 2048 units per em,
  // 16 pixels give a scale of 1/128, so 1024 units become 8 pixels.
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
  return {impl_->ascent * s, impl_->descent * s, impl_->lineGap * s};
}

int Font::GlyphIndex(char32_t cp) const {
  if (cp < 128) return impl_->asciiGlyphs[cp];
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
}

float Font::Advance(int glyph, float pixelSize) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
  return adv * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
  if (!impl_->info.kern && !impl_->info.gpos) return 0;
  int k = stbtt_GetGlyphKernAdvance(&impl_->info, left, right);
  return k ? k * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize) : 0.0f;
}

Font::GlyphBitmap Font::Rasterize(int glyph, float pixelSize, float shiftX) const {
  GlyphBitmap out;
  float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, glyph, s, s, shiftX, 0, &x0, &y0, &x1, &y1);
  // Glyphs without an outline, such as a space, return a bitmap of zero size; the pen still moves
  // by Advance.
  if (x1 <= x0 || y1 <= y0) return out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  out.top = -y0;  // stb's y grows downwards
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Scale and shift must match the box query above, or the outline would not fit the buffer. The
  // stride equals the width, so rows are packed without padding.
  stbtt_MakeGlyphBitmapSubpixel(&impl_->info, out.pixels.data(), out.width, out.height, out.width, s, s,
                                shiftX, 0, glyph);
  return out;
}

}  // namespace eng
