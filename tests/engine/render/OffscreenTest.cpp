// Offscreen targets of the sizes the game ships (portrait and landscape) and the PNG
// screenshots written from them.
#include "engine/render/Png.h"
#include "tests/engine/render/RenderFixture.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <unistd.h>

#include <filesystem>

namespace eng::test {
namespace {

namespace fs = std::filesystem;

struct Png {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;  // top row first
  // Each pixel takes 4 bytes, row after row: in a picture 720 wide, (0, 1) starts at byte 2880.
  // The cast comes first so the product is computed in size_t. The caller must stay inside the
  // picture, as nothing is checked here.
  Rgba At(int x, int yFromTop) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

Png LoadPng(const std::string& path) {
  Png png;
  int comp = 0;
  // The 4 asks for RGBA whatever the file holds, which the indexing in At relies on. If loading
  // fails, rgba stays empty.
  unsigned char* data = stbi_load(path.c_str(), &png.w, &png.h, &comp, 4);
  if (data) {
    png.rgba.assign(data, data + static_cast<size_t>(png.w) * png.h * 4);
    stbi_image_free(data);
  }
  return png;
}

fs::path TempFile(const std::string& name) {
  // The process id in the directory name keeps test runs that overlap in time from overwriting
  // each other's files.
  fs::path dir = fs::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

class Offscreen : public RenderTest {};

// A scene with a red band across the top of the screen: the PNG must keep it on top.
RenderList TopBandScene(int w, int h) {
  RenderList list;
  list.clearColor = Color::Black();
  UiQuadDraw band;
  // y counts from the bottom of the screen, so a band starting at 0.75 of the height fills the top
  // quarter: rows 960 to 1280 of a portrait picture.
  band.rect = {0, float(h) * 0.75f, float(w), float(h) * 0.25f};
  band.color = Color::Red();
  list.AddQuad(band);
  UiTextDraw t;
  t.text = "SCORE 120";
  t.rect = {0, 0, float(w), float(h) * 0.5f};
  t.fontSize = 64;
  t.hAlign = UiTextHAlign::Center;
  t.vAlign = UiTextVAlign::Middle;
  list.AddText(t);
  return list;
}

TEST_F(Offscreen, PortraitAndLandscapeScreenshotsHaveTheirSizeAndOrientation) {
  for (auto [w, h] : {std::pair{720, 1280}, {1280, 720}}) {
    // Resizes the one context in place, so the second round also shows that it can change shape
    // after having drawn.
    ASSERT_TRUE(context_->Resize(w, h));
    EXPECT_EQ(context_->Width(), w);
    EXPECT_EQ(context_->Height(), h);
    Image img = Draw(TopBandScene(w, h));
    const fs::path path = TempFile(std::to_string(w) + "x" + std::to_string(h) + ".png");
    std::string error;
    ASSERT_TRUE(SavePng(path.string(), w, h, img.Pixels(), &error)) << error;
    Png png = LoadPng(path.string());
    ASSERT_EQ(png.w, w);
    ASSERT_EQ(png.h, h);
    EXPECT_TRUE(Near(png.At(w / 2, 5), 255, 0, 0, 1)) << "the band is at the top of the file";
    EXPECT_TRUE(Near(png.At(w / 2, h - 5), 0, 0, 0, 1));
    EXPECT_EQ(png.At(w / 2, h - 5).a, 255);
    // Text in the lower half, centred.
    int ink = 0;
    // File rows run from the top, so h / 2 and beyond is the lower half. Red and black both have
    // no green, so only pixels of the text are counted.
    for (int y = h / 2; y < h; ++y)
      for (int x = 0; x < w; ++x) ink += png.At(x, y).g > 128 ? 1 : 0;
    EXPECT_GT(ink, 1000);
  }
}

TEST_F(Offscreen, SavePngRejectsMismatchedPixelsAndUnwritablePaths) {
  std::string error;
  // 64 bytes fit 4 by 4 pixels exactly; 5 by 4 would need 80, so the first call must be refused
  // before a file is written.
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  EXPECT_FALSE(SavePng(TempFile("bad.png").string(), 5, 4, px, &error));
  EXPECT_NE(error.find("5x4"), std::string::npos) << error;
  EXPECT_FALSE(SavePng("/nonexistent-dir/x.png", 4, 4, px, &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST_F(Offscreen, BadSizesAreRefusedAndTheTargetKeepsWorking) {
  std::string error;
  EXPECT_FALSE(OffscreenContext::Create({0, 100, 0}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(context_->Resize(-1, 10));
  EXPECT_FALSE(context_->Resize(1 << 20, 16));
  // A refused resize must leave the old size in force, and the green picture below shows that the
  // target can still be drawn into.
  EXPECT_EQ(context_->Width(), 320);
  EXPECT_EQ(context_->Height(), 240);
  RenderList list;
  list.clearColor = Color::Green();
  EXPECT_TRUE(Near(Draw(list).At(10, 10), 0, 255, 0, 1));
}

TEST_F(Offscreen, MultisampledTargetResolvesOnReadBack) {
  // The renderer goes before the context, because its GL objects can only be released while their
  // context exists.
  renderer_.reset();
  context_.reset();
  std::string error;
  // The third value asks for 4 samples per pixel. Such a target can't be read directly; the
  // samples must first be merged into one colour per pixel.
  context_ = OffscreenContext::Create({200, 100, 4}, error);
  ASSERT_TRUE(context_) << error;
  renderer_ = GlRenderer::Create({}, error);
  ASSERT_TRUE(renderer_) << error;
  RenderList list;
  list.clearColor = Color::Blue();
  CameraDraw cam = LookAtCamera({0, 0, 0}, {0, 0, 1}, 2.0f);
  MeshDraw cube = Mesh(DrawPrimitive::Cube, {0, 0, 3}, Color::Red(), Quat::Euler(0, 0, 30));
  // Without lighting the cube's faces are plain red, so the exact colour checks hold and any mixed
  // pixel must come from an edge.
  cube.lit = false;
  cam.meshes.push_back(cube);
  list.cameras.push_back(cam);
  Image img = Draw(list);
  EXPECT_TRUE(Near(img.At(100, 50), 255, 0, 0, 1));
  EXPECT_TRUE(Near(img.At(2, 2), 0, 0, 255, 1));
  // Edges of the tilted cube are smoothed: some pixels mix red and blue.
  EXPECT_GT(img.CountAll([](Rgba c) { return c.r > 40 && c.r < 215 && c.b > 40; }), 10);
}

}  // namespace
}  // namespace eng::test
