// Cameras, meshes, light, contact shadows, lines and particles drawn offscreen and
// checked on the real pixels.
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

constexpr Color kClear{0.1f, 0.2f, 0.3f, 1.0f};  // bytes 26, 51, 77

bool IsClear(Rgba c) { return Near(c, 26, 51, 77, 3); }
bool RedIsh(Rgba c) { return c.r > 90 && c.g < 50 && c.b < 50; }
int Luma(Rgba c) { return c.r + c.g + c.b; }

class SceneRender : public RenderTest {
 protected:
  RenderList Scene(CameraDraw cam) {
    RenderList list;
    list.clearColor = kClear;
    list.contactShadow.enabled = false;
    list.cameras.push_back(std::move(cam));
    return list;
  }
  CameraDraw Front() { return LookAtCamera({0, 0, 0}, {0, 0, 1}, Aspect()); }
};

TEST_F(SceneRender, RedCubeFillsTheCentreAndLeavesTheCornersClear) {
  CameraDraw cam = Front();
  cam.meshes.push_back(Mesh(DrawPrimitive::Cube, {0, 0, 3}, Color::Red(), Quat::Euler(20, 30, 0)));
  Image img = Draw(Scene(cam));
  EXPECT_TRUE(RedIsh(img.At(W() / 2, H() / 2)));
  for (auto [x, y] : {std::pair{0, 0}, {W() - 1, 0}, {0, H() - 1}, {W() - 1, H() - 1}})
    EXPECT_TRUE(IsClear(img.At(x, y))) << "corner " << x << "," << y;
  EXPECT_EQ(renderer_->Stats().meshInstances, 1);
  EXPECT_EQ(renderer_->Stats().drawCalls, 1);
}

TEST_F(SceneRender, UnitCubeUnderOrthographicCameraCoversHalfTheHeight) {
  CameraDraw cam = LookAtCamera({0, 0, -5}, {0, 0, 0}, Aspect());
  cam.projection = Mat4::Orthographic(1.0f, Aspect(), 0.1f, 50.0f);
  MeshDraw cube = Mesh(DrawPrimitive::Cube, {0, 0, 0}, Color::Red());
  cube.lit = false;
  cam.meshes.push_back(cube);
  Image img = Draw(Scene(cam));
  const int side = H() / 2;
  int red = img.CountAll([](Rgba c) { return Near(c, 255, 0, 0, 2); });
  EXPECT_NEAR(red, side * side, side * 4);
  EXPECT_TRUE(Near(img.At(W() / 2 - side / 2 + 2, H() / 2), 255, 0, 0, 2));
  EXPECT_TRUE(IsClear(img.At(W() / 2 - side / 2 - 3, H() / 2)));
}

// Faces are culled by winding; a quad shows its front (-Z) side only, and a mirroring
// model matrix must not turn the cube inside out.
TEST_F(SceneRender, FrontFacesSurviveCullingAlsoWhenMirrored) {
  CameraDraw cam = Front();
  cam.meshes.push_back(Mesh(DrawPrimitive::Quad, {0, 0, 2}, Color::Green()));
  EXPECT_TRUE(Near(Draw(Scene(cam)).At(W() / 2, H() / 2), 0, 255, 0, 140));
  cam.meshes[0] = Mesh(DrawPrimitive::Quad, {0, 0, 2}, Color::Green(), Quat::Euler(0, 180, 0));
  EXPECT_TRUE(IsClear(Draw(Scene(cam)).At(W() / 2, H() / 2)));

  const Quat turn = Quat::Euler(25, 35, 0);
  cam.meshes[0] = Mesh(DrawPrimitive::Cube, {0, 0, 3}, Color::White(), turn);
  Image plain = Draw(Scene(cam));
  cam.meshes[0] = Mesh(DrawPrimitive::Cube, {0, 0, 3}, Color::White(), turn, {-1, 1, 1});
  Image mirrored = Draw(Scene(cam));
  // Same shape seen from the same side; the lit faces near the centre match.
  Rgba a = plain.At(W() / 2, H() / 2), b = mirrored.At(W() / 2, H() / 2);
  EXPECT_GT(Luma(b), 60);
  EXPECT_NEAR(Luma(a), Luma(b), 120);
}

TEST_F(SceneRender, LambertLightBrightensTheSideFacingTheLight) {
  CameraDraw cam = Front();
  cam.meshes.push_back(Mesh(DrawPrimitive::Sphere, {0, 0, 2.0f}, Color::White()));
  RenderList list = Scene(cam);
  list.light.direction = {1, 0, 0};  // travels to +X: lights the left side
  list.ambient = {0.1f, 0.1f, 0.1f, 1};
  Image img = Draw(list);
  const int cx = W() / 2, cy = H() / 2, off = H() / 8;
  EXPECT_GT(Luma(img.At(cx - off, cy)), Luma(img.At(cx + off, cy)) + 200);
  EXPECT_NEAR(img.At(cx + off, cy).r, 26, 8);  // ambient only

  list.cameras[0].meshes[0].lit = false;
  EXPECT_TRUE(Near(Draw(list).At(cx + off, cy), 255, 255, 255, 2));
}

TEST_F(SceneRender, NearerMeshHidesFartherOneWhateverTheListOrder) {
  for (bool nearFirst : {true, false}) {
    CameraDraw cam = Front();
    MeshDraw nearCube = Mesh(DrawPrimitive::Cube, {0, 0, 2}, Color::Green());
    MeshDraw farCube = Mesh(DrawPrimitive::Cube, {0, 0, 4}, Color::Red(), Quat::Identity(), {3, 3, 1});
    nearCube.lit = farCube.lit = false;
    cam.meshes = nearFirst ? std::vector{nearCube, farCube} : std::vector{farCube, nearCube};
    Image img = Draw(Scene(cam));
    EXPECT_TRUE(Near(img.At(W() / 2, H() / 2), 0, 255, 0, 2)) << "near first: " << nearFirst;
  }
}

TEST_F(SceneRender, BlendedMeshShowsWhatIsBehindIt) {
  CameraDraw cam = Front();
  MeshDraw back = Mesh(DrawPrimitive::Cube, {0, 0, 4}, Color::Red(), Quat::Identity(), {3, 3, 1});
  MeshDraw glass = Mesh(DrawPrimitive::Quad, {0, 0, 2}, {0, 0, 1, 0.5f});
  back.lit = glass.lit = false;
  cam.meshes = {glass, back};
  Rgba c = Draw(Scene(cam)).At(W() / 2, H() / 2);
  EXPECT_NEAR(c.r, 128, 6);
  EXPECT_NEAR(c.b, 128, 6);
}

TEST_F(SceneRender, ManyCubesOfOneKindDrawInOneInstancedCall) {
  CameraDraw cam = LookAtCamera({0, 20, -30}, {0, 0, 0}, Aspect());
  for (int i = 0; i < 500; ++i)
    cam.meshes.push_back(Mesh(DrawPrimitive::Cube, {float(i % 25 - 12), 0.5f, float(i / 25 - 10)},
                              Color::Red()));
  Image img = Draw(Scene(cam));
  EXPECT_EQ(renderer_->Stats().drawCalls, 1);
  EXPECT_EQ(renderer_->Stats().meshInstances, 500);
  EXPECT_GT(img.CountAll(RedIsh), W() * H() / 10);
}

TEST_F(SceneRender, TextureOffsetScrollsTheTexture) {
  // Two texels: red on the left, blue on the right.
  const std::uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
  TextureId tex = renderer_->CreateTexture(2, 1, px, {.smooth = false, .repeat = true});
  ASSERT_NE(tex, 0u);
  CameraDraw cam = Front();
  MeshDraw quad = Mesh(DrawPrimitive::Quad, {0, 0, 1.2f}, Color::White());
  quad.texture = tex;
  quad.lit = false;
  cam.meshes.push_back(quad);
  const int cx = W() / 2, cy = H() / 2, off = H() / 8;
  Image img = Draw(Scene(cam));
  EXPECT_TRUE(Near(img.At(cx - off, cy), 255, 0, 0, 2));
  EXPECT_TRUE(Near(img.At(cx + off, cy), 0, 0, 255, 2));

  cam.meshes[0].textureOffset = {0.5f, 0};
  img = Draw(Scene(cam));
  EXPECT_TRUE(Near(img.At(cx - off, cy), 0, 0, 255, 2));
  EXPECT_TRUE(Near(img.At(cx + off, cy), 255, 0, 0, 2));

  renderer_->DestroyTexture(tex);
  EXPECT_FALSE(renderer_->HasTexture(tex));
  img = Draw(Scene(cam));  // an unknown texture draws plain
  EXPECT_TRUE(Near(img.At(cx - off, cy), 255, 255, 255, 2));
  EXPECT_EQ(renderer_->Stats().missingTextures, 1);
}

TEST_F(SceneRender, CamerasDrawInDepthOrderIntoTheirViewports) {
  RenderList list;
  list.clearColor = kClear;
  CameraDraw left = Front(), right = Front(), overlay = Front();
  left.viewport = {0, 0, 0.5f, 1};
  left.clear = CameraClear::Color;
  left.clearColor = Color::Red();
  right.viewport = {0.5f, 0, 0.5f, 1};
  right.clear = CameraClear::Color;
  right.clearColor = Color::Blue();
  right.depth = 1;
  // A later full-screen camera that only clears depth keeps what is under it.
  overlay.depth = 2;
  overlay.clear = CameraClear::DepthOnly;
  MeshDraw dot = Mesh(DrawPrimitive::Cube, {0, 0, 5}, Color::Green());
  dot.lit = false;
  overlay.meshes.push_back(dot);
  list.cameras = {overlay, right, left};
  Image img = Draw(list);
  EXPECT_TRUE(Near(img.At(W() / 8, H() / 2), 255, 0, 0, 2));
  EXPECT_TRUE(Near(img.At(W() * 7 / 8, H() / 2), 0, 0, 255, 2));
  EXPECT_TRUE(Near(img.At(W() / 2, H() / 2), 0, 255, 0, 2));

  list.cameras[0].depth = -1;  // the overlay now draws first and is covered
  img = Draw(list);
  EXPECT_FALSE(Near(img.At(W() / 2, H() / 2), 0, 255, 0, 40));
}

class ContactShadow : public SceneRender {
 protected:
  // Grey ground seen from above with a red ball at `height` (its lowest point).
  Image DrawBall(float height, bool shadows) {
    CameraDraw cam = LookAtCamera({0, 6, -3}, {0, 0, 0}, Aspect());
    MeshDraw ground = Mesh(DrawPrimitive::Plane, {0, 0, 0}, {0.7f, 0.7f, 0.7f, 1});
    ground.lit = false;
    cam.meshes = {ground, Mesh(DrawPrimitive::Sphere, {0, height + 0.5f, 0}, Color::Red())};
    RenderList list = Scene(cam);
    list.contactShadow.enabled = shadows;
    return Draw(list);
  }
  static long GroundLuma(const Image& img) {
    long sum = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        Rgba c = img.At(x, y);
        if (std::abs(c.r - c.g) < 6) sum += Luma(c);  // grey: ground, not the ball
      }
    return sum;
  }
};

TEST_F(ContactShadow, DarkensTheGroundNearAnObjectAndFadesWithHeight) {
  const long lit = GroundLuma(DrawBall(0, false));
  Image shadowed = DrawBall(0, true);
  EXPECT_LT(GroundLuma(shadowed), lit - 2000);
  // Far from the ball the ground is untouched.
  EXPECT_TRUE(Near(shadowed.At(W() / 4, H() / 2), 179, 179, 179, 2));
  EXPECT_EQ(renderer_->Stats().shadowBlobs, 1);  // the ground plane casts none

  EXPECT_EQ(GroundLuma(DrawBall(4, true)), GroundLuma(DrawBall(4, false)));
}

// The driver's view down a long road: a thin box lying on the ground, seen at grazing
// angles out to the distance, with a car-sized box resting on it near the camera.
class RoadContactShadow : public SceneRender {
 protected:
  Image DrawRoad(bool roadCasts, bool carCasts) {
    CameraDraw cam = LookAtCamera({0, 1.6f, -4}, {0, 0.8f, 30}, Aspect());
    MeshDraw ground = Mesh(DrawPrimitive::Plane, {0, 0, 0}, {0.3f, 0.6f, 0.3f, 1}, Quat::Identity(),
                           {40, 1, 40});
    MeshDraw road = Mesh(DrawPrimitive::Cube, {0, 0.02f, 100}, {0.5f, 0.5f, 0.55f, 1}, Quat::Identity(),
                         {12, 0.04f, 220});
    MeshDraw car = Mesh(DrawPrimitive::Cube, {2, 0.04f + 0.6f, 4}, Color::Red(), Quat::Identity(),
                        {1.8f, 1.2f, 4});
    road.castShadow = roadCasts;
    car.castShadow = carCasts;
    cam.meshes = {ground, road, car};
    RenderList list = Scene(cam);
    list.contactShadow.enabled = true;
    return Draw(list);
  }
  // The road's grey, which only the road has in this picture.
  static bool Road(Rgba c) { return std::abs(c.r - c.g) < 4 && c.b > c.r; }
};

TEST_F(RoadContactShadow, ASlabOnTheGroundCastsNoBandOnItsOwnTop) {
  const Image plain = DrawRoad(false, false);
  const Image cast = DrawRoad(true, false);
  int roadPixels = 0, changed = 0;
  for (int y = 0; y < H(); ++y)
    for (int x = 0; x < W(); ++x) {
      if (!Road(plain.At(x, y))) continue;
      ++roadPixels;
      changed += Near(plain.At(x, y), cast.At(x, y).r, cast.At(x, y).g, cast.At(x, y).b, 2) ? 0 : 1;
    }
  ASSERT_GT(roadPixels, W() * H() / 8);
  EXPECT_EQ(changed, 0) << "of " << roadPixels << " road pixels, darkened or striped by the road's own blob";
}

TEST_F(RoadContactShadow, ACarRestingOnTheRoadShadesTheRoadBesideIt) {
  const Image lit = DrawRoad(false, false);
  const Image shaded = DrawRoad(false, true);
  long litLuma = 0, shadedLuma = 0;
  for (int y = 0; y < H() / 2; ++y)  // the near half, where the car is
    for (int x = 0; x < W(); ++x)
      if (Road(lit.At(x, y))) {
        litLuma += Luma(lit.At(x, y));
        shadedLuma += Luma(shaded.At(x, y));
      }
  EXPECT_LT(shadedLuma, litLuma - 3000) << "the car's blob hid under the road's top";
}

// A pillar lit from the upper left (light travelling to +X and down) casts a shadow
// along +X on the ground. Seen from straight above with an orthographic camera, so
// world (x, z) maps to pixels linearly.
TEST_F(SceneRender, ShadowMapDarkensTheGroundBehindACasterAndNothingElse) {
  CameraDraw cam = LookAtCamera({0, 10, 0}, {0, 0, 0}, Aspect());
  cam.projection = Mat4::Orthographic(5.0f, Aspect(), 0.1f, 50.0f);
  cam.meshes = {Mesh(DrawPrimitive::Plane, {0, 0, 0}, Color::White()),
                Mesh(DrawPrimitive::Cube, {0, 2, 0}, Color::White(), Quat::Identity(), {1, 4, 1})};
  RenderList list = Scene(cam);
  list.light.direction = {1, -1, 0};
  list.ambient = {0.2f, 0.2f, 0.2f, 1};
  list.shadowMap.enabled = true;
  list.shadowMap.strength = 1.0f;
  list.shadowMap.radius = 8;
  auto pixel = [&](const Image& img, float x, float z) {
    const float perUnit = H() / 10.0f;
    return img.At(int(W() / 2 + x * perUnit), int(H() / 2 + z * perUnit));
  };
  // Lit in linear light: the ambient's share as linear plus the sun's, shown as sRGB.
  const int lit = static_cast<int>(std::lround(255 * std::pow(std::pow(0.2f, 2.2f) + std::sqrt(0.5f), 1 / 2.2f)));
  Image shadowed = Draw(list);
  EXPECT_EQ(renderer_->Stats().shadowCasters, 1);
  EXPECT_NEAR(pixel(shadowed, 3, 0).r, 51, 6) << "in the pillar's shadow: ambient only";
  EXPECT_NEAR(pixel(shadowed, -3, 0).r, lit, 6) << "on the lit side";
  EXPECT_NEAR(pixel(shadowed, 3, 2.5f).r, lit, 6) << "beside the shadow";
  EXPECT_NEAR(pixel(shadowed, 0, 0).r, lit, 6) << "the pillar's top has no self-shadow";

  list.shadowMap.enabled = false;
  EXPECT_NEAR(pixel(Draw(list), 3, 0).r, lit, 6);
}

// A wide slab (a road) that casts and receives the shadow map under a low sun: its
// lit top is evenly lit, with no stripes of the slab shadowing itself, at any angle.
TEST_F(SceneRender, ALowSunLeavesNoStripesOnAShadowCastingSlab) {
  CameraDraw cam = LookAtCamera({0, 1.6f, -20}, {0, 0, 10}, Aspect());
  cam.meshes = {Mesh(DrawPrimitive::Cube, {0, 0.02f, 0}, Color::White(), Quat::Identity(), {60, 0.04f, 60})};
  RenderList list = Scene(cam);
  list.ambient = {0.2f, 0.2f, 0.2f, 1};
  list.shadowMap.enabled = true;
  list.shadowMap.strength = 1.0f;
  list.shadowMap.radius = 25;
  for (float height : {1.0f, 0.4f, 0.15f, 0.05f}) {  // the sun 45, 22, 9 and 3 degrees up
    SCOPED_TRACE(height);
    list.light.direction = Vec3{1, -height, 0.3f}.Normalized();
    list.shadowMap.enabled = false;
    const Rgba lit = Draw(list).At(W() / 2, H() / 4);
    list.shadowMap.enabled = true;
    Image img = Draw(list);
    EXPECT_EQ(renderer_->Stats().shadowCasters, 1);
    const int dark = img.CountAll([&](Rgba c) { return !IsClear(c) && c.r < lit.r - 6; });
    EXPECT_EQ(dark, 0) << "pixels of the slab's top in its own shadow (lit: " << lit.r << ")";
  }
}

TEST_F(SceneRender, LinesAndParticlesDrawInTheirColour) {
  CameraDraw cam = Front();
  LineDraw line;
  line.points = {{-3, 0, 5}, {0, 0.2f, 5}, {3, 0, 5}};
  line.width = 0.2f;
  line.color = Color::Yellow();
  cam.lines.push_back(line);
  cam.particles.push_back({{0, 1.5f, 5}, 0.8f, Color::White()});
  Image img = Draw(Scene(cam));
  auto yellow = [](Rgba c) { return c.r > 230 && c.g > 220 && c.b < 30; };
  EXPECT_GT(img.Count(0, H() / 2 - 15, W(), H() / 2 + 15, yellow), W() / 2);
  EXPECT_EQ(img.Count(0, 0, W(), H() / 3, yellow), 0);
  const int py = H() / 2 + static_cast<int>(1.5f / 5.0f / std::tan(30 * kDeg2Rad) * H() / 2);
  EXPECT_TRUE(Near(img.At(W() / 2, py), 255, 255, 255, 20));
  EXPECT_TRUE(IsClear(img.At(W() / 2 + H() / 6, py)));
  EXPECT_EQ(renderer_->Stats().lineSegments, 2);
  EXPECT_EQ(renderer_->Stats().particles, 1);

  // A closed loop: a square outline around the centre, whose middle stays clear.
  LineDraw square;
  square.points = {{-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}};
  square.loop = true;
  square.width = 0.2f;
  square.color = Color::Yellow();
  cam.lines = {square};
  cam.particles.clear();
  img = Draw(Scene(cam));
  EXPECT_EQ(renderer_->Stats().lineSegments, 4);
  const int edge = static_cast<int>(1.0f / 5.0f / std::tan(30 * kDeg2Rad) * H() / 2);
  EXPECT_TRUE(yellow(img.At(W() / 2 - edge, H() / 2))) << "the closing side";
  EXPECT_TRUE(yellow(img.At(W() / 2 + edge, H() / 2)));
  EXPECT_TRUE(IsClear(img.At(W() / 2, H() / 2)));
}

}  // namespace
}  // namespace eng::test
