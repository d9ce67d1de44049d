// A scene's environment drawn offscreen at the plain and the detailed qualities: the sky in
// place of the cameras' clear colour (a gradient over the far ground when detailed), the fog that takes a far mesh into the
// horizon's colour, the ground of a scene seen past its end, and the sun's shadow map
// fitted to the view.
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Graphics.h"

namespace eng::test {
namespace {

constexpr Color kZenith{0.10f, 0.30f, 0.80f, 1}, kHorizon{0.85f, 0.90f, 0.95f, 1}, kFarGround{0.30f, 0.60f, 0.20f, 1};

int Luma(Rgba c) { return c.r + c.g + c.b; }

int Distance(Rgba c, Color want) {
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(c.r - byte(want.r)) + std::abs(c.g - byte(want.g)) + std::abs(c.b - byte(want.b));
}

class EnvironmentRender : public RenderTest, public ::testing::WithParamInterface<GraphicsPreset> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    renderer_->ApplySettings(Graphics::SettingsFor(GetParam(), false));
  }
  RenderList Scene(CameraDraw cam) {
    RenderList list;
    list.contactShadow.enabled = false;
    cam.clear = CameraClear::Color;
    cam.clearColor = {1, 0, 1, 1};  // a colour the environment's sky must replace
    list.cameras.push_back(std::move(cam));
    EnvironmentDraw& e = list.environment;
    e.enabled = true;
    e.skyZenith = kZenith;
    e.skyHorizon = kHorizon;
    e.farGround = kFarGround;
    e.clouds = 0;  // a clear sky, so the gradient is what shows
    e.fogStart = 50;
    e.fogEnd = 150;
    return list;
  }
};

TEST_P(EnvironmentRender, TheSkyReplacesTheClearColour) {
  CameraDraw cam = LookAtCamera({0, 2, 0}, {0, 2, 10}, Aspect(), 90.0f);
  Image img = Draw(Scene(cam));
  const Rgba top = img.At(W() / 2, H() - 2), nearHorizon = img.At(W() / 2, H() / 2 + 3), below = img.At(W() / 2, 2);
  EXPECT_EQ(img.CountAll([](Rgba c) { return c.r > 200 && c.g < 60 && c.b > 200; }), 0) << "the clear colour shows";
  if (GetParam() == GraphicsPreset::Low) {
    // The plain sky: the horizon's colour all round, which the fog's end meets.
    for (Rgba c : {top, nearHorizon, below}) EXPECT_LT(Distance(c, kHorizon), 6);
    return;
  }
  EXPECT_LT(Distance(top, kZenith), Distance(top, kHorizon)) << "the top of a 90 degree view is nearer the zenith";
  EXPECT_LT(Distance(nearHorizon, kHorizon), 60) << "just over the horizon the sky is the horizon's colour";
  EXPECT_GT(top.b - top.r, nearHorizon.b - nearHorizon.r) << "the sky is bluer higher up";
  EXPECT_GT(below.g, below.r) << "under the horizon lies the green far ground";
}

TEST_P(EnvironmentRender, FogTakesFarMeshesIntoTheHorizonColour) {
  CameraDraw cam = LookAtCamera({0, 0, 0}, {0, 0, 1}, Aspect());
  const Color red{0.8f, 0.05f, 0.05f, 1};
  for (float distance : {10.0f, 100.0f, 400.0f}) {
    SCOPED_TRACE(distance);
    cam.meshes = {Mesh(DrawPrimitive::Cube, {0, 0, distance}, red, Quat::Identity(), Vec3::One() * (distance * 0.3f))};
    const Rgba c = Draw(Scene(cam)).At(W() / 2, H() / 2);
    if (distance < 50) EXPECT_GT(c.r - c.g, 100) << "before the fog starts the cube keeps its red";
    else if (distance < 150) EXPECT_TRUE(c.r - c.g > 10 && c.r - c.g < 150) << "half in the fog: " << c.r << "," << c.g;
    else EXPECT_LT(Distance(c, kHorizon), 24) << "past the fog's end only the horizon's colour is left";
  }
}

TEST_P(EnvironmentRender, SunShadowDarkensTheGroundBehindACaster) {
  CameraDraw cam = LookAtCamera({0, 12, -14}, {0, 0, 4}, Aspect());
  cam.meshes = {Mesh(DrawPrimitive::Plane, {0, 0, 0}, Color::White(), Quat::Identity(), {6, 1, 6}),
                Mesh(DrawPrimitive::Cube, {0, 2, 0}, Color::White(), Quat::Identity(), {1, 4, 1})};
  RenderList list = Scene(cam);
  list.light.direction = Vec3{1, -1, 0}.Normalized();  // the shadow falls towards +X
  list.environment.shadowStrength = 1;
  Image img = Draw(list);
  if (GetParam() == GraphicsPreset::Low) {
    EXPECT_EQ(renderer_->Stats().shadowCasters, 0) << "the low quality draws no shadow map";
  } else {
    EXPECT_EQ(renderer_->Stats().shadowCasters, 1);
  }
  // Ground points behind the pillar (in its shadow) and beside it, projected to pixels.
  const Mat4 vp = cam.projection * cam.view;
  auto pixel = [&](Vec3 p) {
    const Vec3 ndc = vp.MultiplyPoint(p);
    return img.At(int((ndc.x * 0.5f + 0.5f) * W()), int((ndc.y * 0.5f + 0.5f) * H()));
  };
  const int behind = Luma(pixel({2.5f, 0, 0})), beside = Luma(pixel({2.5f, 0, 3}));
  if (GetParam() == GraphicsPreset::Low) EXPECT_NEAR(behind, beside, 6);
  else EXPECT_LT(behind, beside - 60) << "behind " << behind << ", beside " << beside;
}

INSTANTIATE_TEST_SUITE_P(Qualities, EnvironmentRender,
                         ::testing::Values(GraphicsPreset::Low, GraphicsPreset::Medium, GraphicsPreset::High),
                         [](const auto& info) { return std::string(Graphics::Name(info.param)); });

}  // namespace
}  // namespace eng::test
