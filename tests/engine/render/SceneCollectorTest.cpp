// Whole scenes through the real engine layers into offscreen pictures: cameras, mesh,
// line and particle renderers, UI images and texts, and the `screenshot` script step.
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/media/LineRenderer.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Screenshots.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace eng {
namespace {

// Builds small scenes out of engine objects, steps them through a Harness and checks the pixels
// that come out. Types and the screenshot support are registered once for the suite, and each test
// then gets its own 320 by 180 Harness. Load registers a scene builder, loads the scene and steps
// one frame, after which Draw renders the current state into a Picture. The two tests at the end
// go through ScriptRunner instead, one reading its PNG files back and one expecting a failed
// write. Px is one pixel without its alpha.
struct Px {
  int r, g, b;
};

/// A picture read back from the offscreen target, rows bottom-up.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  Px At(int x, int y) const {
    // Four bytes are stored per pixel although three are returned: at width 320, pixel (0, 1)
    // starts at byte 1280. Needs x and y inside the picture.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // The rectangle includes x0 and y0 but not x1 and y1, so (0, 0, 2, 2) covers four pixels. It is
  // clipped to the picture, so it may overhang.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Px)>& pred) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

bool Near(Px c, Px want, int tol = 16) {
  return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}
// A floor for red and ceilings for the other two let the darker, shaded faces of a red box count
// as well as the full colour.
bool RedIsh(Px c) { return c.r > 120 && c.g < 80 && c.b < 80; }

const Color kSky{0.2f, 0.4f, 0.8f, 1};
// kSky in bytes: 0.2, 0.4 and 0.8 times 255 give 51, 102 and 204. Change the two together.
const Px kSkyPx{51, 102, 204};

class EngineScene : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the first SetUp of the suite, so the engine types are
  // registered before any Harness is made.
  static void SetUpTestSuite() {
    RegisterEngineTypes();
    InstallScreenshots();
  }

  void SetUp() override {
    HarnessOptions o;
    o.width = 320;
    o.height = 180;
    h = std::make_unique<Harness>(o);
  }

  /// Loads a scene made by `build` and runs one frame so layout and Starts have happened.
  void Load(std::function<void(Scene&)> build) {
    // The lambda copies the builder, so the registered callback does not depend on this function's
    // parameter. Builders that capture a test's locals by reference have filled them in by the
    // time Load returns, which is how tests get hold of pointers such as quad and bar.
    h->AddScene("Test", [build](Scene& s) {
      build(s);
      return true;
    });
    ASSERT_TRUE(h->LoadScene("Test"));
    h->Step(1);
  }

  // The rotation is left alone, and an unrotated camera looks along +Z. Tests therefore place it
  // at negative z to see objects around the origin.
  static Camera* MainCamera(Scene& s, Vec3 position) {
    GameObject* go = GameObject::CreateIn(&s, "Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(kSky);
    return cam;
  }

  static MeshRenderer* Box(Scene& s, Vec3 position, Color color) {
    GameObject* go = GameObject::CreateIn(&s, "Box");
    go->transform().SetPosition(position);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = PrimitiveMesh::Cube;
    mr->SetColor(color);
    return mr;
  }

  static GameObject* Canvas(Scene& s) {
    GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
    // The eng:: is needed because inside this class plain Canvas names the function itself.
    canvas->AddComponent<eng::Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    // A reference resolution equal to the harness's screen makes one canvas unit one pixel, so the
    // UI tests can use rect coordinates directly as pixel coordinates.
    scaler->referenceResolution = {320, 180};
    return canvas;
  }

  /// A point-anchored element: bottom-left corner at `pos`, `size` in canvas units.
  static GameObject* Element(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::CreateIn(parent->scene(), name);
    go->transform().SetParent(&parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on the parent's bottom-left point there is no stretching, so sizeDelta is
    // the size itself; the zero pivot makes anchoredPosition refer to the element's own
    // bottom-left corner.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }

  Picture Draw() {
    Picture p;
    p.w = Screen::width();
    p.h = Screen::height();
    std::string error;
    EXPECT_TRUE(OffscreenFrame::Shared().RenderScene(p.w, p.h, p.rgba, error)) << error;
    // If rendering failed, the buffer may have the wrong size. Filling it with zeros lets the
    // test's At and Count calls go on without reading past its end, while the check above has
    // already recorded the failure.
    if (p.rgba.size() != static_cast<size_t>(p.w) * p.h * 4) p.rgba.assign(static_cast<size_t>(p.w) * p.h * 4, 0);
    return p;
  }

  std::unique_ptr<Harness> h;
};

TEST_F(EngineScene, RedCubeInFrontOfTheMainCameraFillsTheCentreAndLeavesTheCorners) {
  Load([](Scene& s) {
    MainCamera(s, {0, 0, -4});
    Box(s, {0, 0, 0}, Color::Red());
  });
  Picture p = Draw();
  EXPECT_TRUE(RedIsh(p.At(p.w / 2, p.h / 2)));
  // The square is 20 by 20, or 400 pixels, so fewer than 20 of them may miss the red test.
  EXPECT_GT(p.Count(p.w / 2 - 10, p.h / 2 - 10, p.w / 2 + 10, p.h / 2 + 10, RedIsh), 380);
  for (auto [x, y] : {std::pair{1, 1}, {p.w - 2, 1}, {1, p.h - 2}, {p.w - 2, p.h - 2}})
    EXPECT_TRUE(Near(p.At(x, y), kSkyPx)) << "corner " << x << "," << y;

  // Hidden with its object, the cube leaves only sky.
  h->Find("Box")->SetActive(false);
  h->Step(1);
  Picture empty = Draw();
  EXPECT_TRUE(Near(empty.At(p.w / 2, p.h / 2), kSkyPx));
}

// A red band on a white wall, as a child box whose front face lies in the wall's (the wall
// scaled long along X, the band a little longer): seen from near and far, along the band's
// middle the face is red from end to end, never the wall's white showing through.
TEST_F(EngineScene, ABandFlushWithItsWallShowsSteadilyFromNearAndFar) {
  for (float distance : {6.0f, 20.0f, 45.0f}) {
    SCOPED_TRACE(distance);
    Load([&](Scene& s) {
      Camera* cam = MainCamera(s, {1.5f, 0.96f, -distance});
      cam->transform().LookAt({0, 0.96f, 0});
      MeshRenderer* wall = Box(s, {0, 0.6f, 0}, Color::White());
      wall->transform().SetLocalScale({16, 1.2f, 0.6f});
      MeshRenderer* band = Box(s, {0, 0, 0}, Color::Red());
      band->transform().SetParent(&wall->transform(), false);
      band->transform().SetLocalPosition({0, 0.3f, 0});
      band->transform().SetLocalScale({1.02f, 0.25f, 1});
    });
    Picture p = Draw();
    auto whitish = [](Px c) { return c.r > 150 && c.g > 150 && c.b > 150; };
    const int red = p.Count(0, p.h / 2, p.w, p.h / 2 + 1, RedIsh);
    EXPECT_GT(red, 10) << "the band is in view";
    EXPECT_EQ(p.Count(0, p.h / 2, p.w, p.h / 2 + 1, whitish), 0) << "wall pixels through the band";
  }
}

TEST_F(EngineScene, CullingMaskAndViewportRectsPickWhatEachCameraDrawsAndWhere) {
  Load([](Scene& s) {
    Camera* main = MainCamera(s, {0, 0, -4});
    Box(s, {0, 0, 0}, Color::Red());
    MeshRenderer* hidden = Box(s, {0, 0, -2}, Color::Green());  // nearer: would cover the red
    hidden->gameObject().SetLayer(5);
    // Layer n is bit n of the mask, so 1 << 5 is 32. This mask drops layer 5 alone and the map
    // camera's keeps it alone, so each camera sees exactly one of the two boxes.
    main->SetCullingMask(~(1 << 5));
    // A map camera in the top-right quarter that sees only layer 5, from above.
    GameObject* map = GameObject::CreateIn(&s, "Map Camera");
    map->transform().SetPosition({0, 10, -2});
    // A pitch of 90 degrees turns the view from +Z to straight down, and the position puts the
    // camera directly over the green box at z = -2.
    map->transform().SetRotation(Quat::Euler(90, 0, 0));
    auto* cam = map->AddComponent<Camera>();
    // A camera with a higher depth draws later, so the map is painted over the main view; in the
    // other order the full-screen main camera would cover it.
    cam->SetDepth(1);
    cam->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(Color::Black());
    cam->SetCullingMask(1 << 5);
  });
  Picture p = Draw();
  auto green = [](Px c) { return c.g > 120 && c.r < 80 && c.b < 80; };
  // The main view: red, no green; its top-right quarter is the map.
  EXPECT_TRUE(RedIsh(p.At(p.w / 2 - 20, p.h / 2 - 20)));
  EXPECT_EQ(p.Count(0, 0, p.w / 2, p.h / 2, green), 0);
  // The map's rect starts at half of 320 by 180, pixel (160, 90). Counting from one pixel further
  // in keeps the boundary itself out of the check.
  EXPECT_EQ(p.Count(p.w / 2 + 1, p.h / 2 + 1, p.w, p.h, RedIsh), 0);
  EXPECT_GT(p.Count(p.w / 2 + 1, p.h / 2 + 1, p.w, p.h, green), 30);
  EXPECT_TRUE(Near(p.At(p.w - 2, p.h - 2), {0, 0, 0}));
}

TEST_F(EngineScene, ScrollingMainTextureOffsetMovesThePicture) {
  MeshRenderer* quad = nullptr;
  Load([&](Scene& s) {
    MainCamera(s, {0, 0, -1.2f});
    quad = Box(s, {0, 0, 0}, Color::White());
    quad->mesh = PrimitiveMesh::Quad;
    quad->material().mainTexture = "Stripes";
    quad->material().unlit = true;
  });
  Picture a = Draw();
  // A shift by a whole period, 0.125, would give the same picture again, while half of it puts
  // each stripe where the other colour was. No frame is stepped in between, so Draw has to pick up
  // the material as it stands.
  quad->material().SetTextureOffset("_MainTex", {0.0625f, 0});  // half a stripe period
  Picture b = Draw();
  const int cx = a.w / 2, cy = a.h / 2;
  int changed = 0;
  for (int y = cy - 20; y < cy + 20; ++y)
    for (int x = cx - 20; x < cx + 20; ++x) changed += Near(a.At(x, y), b.At(x, y), 40) ? 0 : 1;
  // The window is 40 by 40, or 1600 pixels, so more than a quarter of them must differ by over 40
  // in some channel.
  EXPECT_GT(changed, 400) << "a stripes texture shifted by half its period changes most pixels";
}

// The picture a player sees: with a preset that smooths edges (multisampling) a cube's
// edges blend into the sky; the low preset steps straight from one colour to the other.
TEST_F(EngineScene, TheScreenPictureSmoothsTheEdgesOnlyWhenThePresetAsksForIt) {
  Load([](Scene& s) {
    MainCamera(s, {0, 0, -4});
    MeshRenderer* box = Box(s, {0, 0, 0}, Color::Red());
    box->material().unlit = true;
    box->castShadows = false;  // it floats in the sky: only its edges may blend
    box->transform().SetRotation(Quat::Euler(0, 0, 30));
  });
  struct Case {
    GraphicsPreset preset;
    bool smooth;
  };
  for (Case c : {Case{GraphicsPreset::High, true}, Case{GraphicsPreset::Low, false}, Case{GraphicsPreset::Medium, true}}) {
    SCOPED_TRACE(Graphics::Name(c.preset));
    Graphics::SetRunPreset(c.preset);
    Picture p = Draw();
    const int blended =
        p.Count(0, 0, p.w, p.h, [](Px c) { return !Near(c, kSkyPx, 8) && !Near(c, {255, 0, 0}, 8); });
    if (c.smooth) {
      EXPECT_GT(blended, 100) << "the slanted edges of a plain red cube on the sky show no blend";
      EXPECT_LT(blended, 1000) << "more than the edges blended";
    } else {
      EXPECT_EQ(blended, 0) << "a picture without multisampling blended its edges";
    }
  }
  Graphics::SetRunPreset(std::nullopt);
}

// A striped ground running to the horizon: far off, where many stripes fall in one pixel,
// it shows their mixed colour, not a shimmer of whole stripes picked at random.
TEST_F(EngineScene, AFinePatternFarAwayShowsItsMixedColour) {
  Load([](Scene& s) {
    MainCamera(s, {0, 1, -100});
    MeshRenderer* ground = Box(s, {0, 0, 0}, Color::White());
    ground->mesh = PrimitiveMesh::Plane;
    ground->transform().SetLocalScale({20, 1, 40});
    ground->material().mainTexture = "Stripes";
    // The 10 by 10 plane is scaled to 200 by 400 units, so these repeats lay one copy of the
    // picture on each unit of ground. The ground ends at z = 200, 300 units ahead of the camera.
    ground->material().mainTextureScale = {200, 400};
    ground->material().unlit = true;
  });
  Picture p = Draw();
  // The rows just under the horizon (the middle row), 15 to 60 m ahead.
  auto whole = [](Px c) { return Near(c, {40, 40, 40}, 30) || Near(c, {240, 200, 40}, 30); };
  // The band is rows 78 to 86 of 180, nine rows or 2880 pixels. It stops short of the middle row,
  // where ground and sky meet.
  const int far = p.Count(0, p.h / 2 - 12, p.w, p.h / 2 - 3, whole);
  const int ground = p.Count(0, p.h / 2 - 12, p.w, p.h / 2 - 3, [](Px c) { return !Near(c, kSkyPx, 8); });
  // More than 2560 of the band's 2880 pixels must be ground; otherwise the share checked next
  // would rest on too few of them.
  ASSERT_GT(ground, p.w * 8);
  EXPECT_LT(far, ground / 10) << far << " of " << ground << " far ground pixels show a whole stripe's colour";
}

TEST_F(EngineScene, ClearPartsOfAPictureOnAMeshShowWhatIsBehind) {
  Load([&](Scene& s) {
    MainCamera(s, {0, 0, -1.2f});
    MeshRenderer* disc = Box(s, {0, 0, 0}, Color::White());
    disc->mesh = PrimitiveMesh::Quad;
    disc->material().mainTexture = "Circle";  // a round picture with clear corners
    disc->material().unlit = true;
    Box(s, {0, 0, 3}, Color::Red())->transform().SetLocalScale({20, 20, 1});  // a wall behind
  });
  Picture p = Draw();
  EXPECT_FALSE(RedIsh(p.At(p.w / 2, p.h / 2))) << "the disc covers the middle";
  // Just inside the quad's corner the picture is clear: the red wall shows through.
  Vec3 corner = Camera::main()->WorldToScreenPoint({0.45f, 0.45f, 0});
  // The point (0.45, 0.45) lies about 0.64 from the quad's centre, outside a circle of radius 0.5
  // but still on the quad, so only the picture's transparency can reveal the wall here.
  EXPECT_TRUE(RedIsh(p.At(static_cast<int>(corner.x), static_cast<int>(corner.y)))) << "clear corner drawn opaque";
}

TEST_F(EngineScene, LinesAndParticlesAreDrawn) {
  Load([](Scene& s) {
    MainCamera(s, {0, 0, -6});
    GameObject* route = GameObject::CreateIn(&s, "Route");
    auto* line = route->AddComponent<LineRenderer>();
    line->SetPositions({{-3, -1, 0}, {3, -1, 0}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color::Yellow();
    GameObject* sparks = GameObject::CreateIn(&s, "Sparks");
    sparks->transform().SetPosition({0, 1.2f, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSize = 0.6f;
    ps->startColor = Color::Green();
    ps->rateOverTime = 0;
    ps->shape = ParticleShape::Point;
    ps->randomSeed = 7;
    Application::SetEffectsSimulated(true);  // drawn, so simulated
    ps->Emit(5);
  });
  Picture p = Draw();
  auto yellow = [](Px c) { return c.r > 150 && c.g > 150 && c.b < 90; };
  auto green = [](Px c) { return c.g > 120 && c.r < 100 && c.b < 100; };
  EXPECT_GT(p.Count(0, 0, p.w, p.h / 2, yellow), 200);  // the line lies below the middle
  EXPECT_EQ(p.Count(0, p.h / 2, p.w, p.h, yellow), 0);
  EXPECT_GT(p.Count(0, p.h / 2, p.w, p.h, green), 50);  // the particles above it
}

TEST_F(EngineScene, UiTextStaysInsideItsRect) {
  Load([](Scene& s) {
    GameObject* canvas = Canvas(s);
    GameObject* label = Element(canvas, "Score", {100, 60}, {120, 60});
    auto* text = label->AddComponent<Text>();
    text->text = "88";
    text->fontSize = 40;
    text->color = Color::White();
    text->alignment = TextAnchor::MiddleCenter;
  });
  Picture p = Draw();  // no camera: black behind the UI
  auto lit = [](Px c) { return c.r + c.g + c.b > 150; };
  const int inside = p.Count(100, 60, 220, 120, lit);
  EXPECT_GT(inside, 150) << "the digits are drawn";
  // The rect's pixels are part of the whole picture, so equal counts mean that no lit pixel lies
  // elsewhere.
  EXPECT_EQ(p.Count(0, 0, p.w, p.h, lit), inside) << "nothing is drawn outside the text's rect";
  // Centred: about as much ink left of the middle as right of it.
  const int left = p.Count(100, 60, 160, 120, lit), right = p.Count(160, 60, 220, 120, lit);
  // The rect runs from x = 100 to 220 and is split at 160. The halves may differ by a quarter of
  // the ink: with 400 lit pixels, by up to 100.
  EXPECT_NEAR(left, right, inside / 4);
}

TEST_F(EngineScene, FilledImagesCoverTheirShareOfTheRect) {
  Image* bar = nullptr;
  Load([&](Scene& s) {
    GameObject* canvas = Canvas(s);
    bar = Element(canvas, "Bar", {40, 40}, {200, 40})->AddComponent<Image>();
    bar->color = Color::Red();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->SetFillAmount(0.5f);
  });
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    int x0, y0, x1, y1;  // the covered part of the rect (40, 40)-(240, 80)
  };
  // Origin 0 fills from the left or the bottom, origin 1 from the right. In the second case a
  // quarter of the 200 wide bar is 50, so it covers x from 190 to 240.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, 40, 40, 140, 80},
      {FillMethod::Horizontal, 1, 0.25f, 190, 40, 240, 80},
      {FillMethod::Vertical, 0, 0.5f, 40, 40, 240, 60},
      {FillMethod::Horizontal, 0, 1.0f, 40, 40, 240, 80},
  };
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->SetFillAmount(c.amount);
    h->Step(1);
    Picture p = Draw();
    const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
    const int covered = p.Count(c.x0, c.y0, c.x1, c.y1, RedIsh);
    const int all = p.Count(0, 0, p.w, p.h, RedIsh);
    EXPECT_GT(covered, area * 95 / 100) << "origin " << c.origin << " amount " << c.amount;
    // The allowance equals the covered part's perimeter, as if a border one pixel wide strayed:
    // for the first case (100 + 40) * 2 = 280 pixels. A wrong origin or amount would spill far
    // more.
    EXPECT_LT(all - covered, (c.x1 - c.x0 + c.y1 - c.y0) * 2) << "only edge pixels stray outside";
  }
}

// Sliced rounded panels and pills keep a crisp edge at any corner size: a picture made for the
// corner's pixels, so the soft band along the outline is about one pixel wide (a 128-texel
// picture stretched to large corners smears it over several), and the corner is cut round.
TEST_F(EngineScene, SlicedRoundedShapesKeepAOnePixelEdgeAtEveryCornerSize) {
  Image* panel = nullptr;
  Load([&](Scene& s) {
    GameObject* canvas = Canvas(s);
    panel = Element(canvas, "Panel", {20, 20}, {280, 140})->AddComponent<Image>();
    panel->color = Color::White();
    panel->type = ImageType::Sliced;
  });
  struct Case {
    const char* sprite;
    float border;
  };
  for (Case c : {Case{"RoundedRect", 24}, Case{"RoundedRect", 70}, Case{"Circle", 70}}) {
    panel->sprite = c.sprite;
    panel->sliceBorder = c.border;
    h->Step(1);
    Picture p = Draw();
    auto partial = [](Px px) { return px.r > 24 && px.r < 231; };
    auto white = [](Px px) { return px.r >= 231; };
    const int band = p.Count(0, 0, p.w, p.h, partial);
    // Only the rounding's arc is partly covered (its radius: 0.7 of the corner, a pill's whole
    // corner); a straight edge falls on whole pixels.
    const float radius = std::string(c.sprite) == "Circle" ? c.border : 0.7f * c.border;
    EXPECT_LT(band, 1.1f * 6.2832f * radius + 20) << c.sprite << " " << c.border << ": the edge is one soft pixel";
    EXPECT_GT(p.Count(20, 20, 300, 160, white), 280 * 140 * 8 / 10) << c.sprite;
    EXPECT_EQ(p.Count(20, 20, 24, 24, white), 0) << c.sprite << ": the corner is cut round";
    EXPECT_EQ(p.Count(150, 22, 170, 158, white), 20 * 136) << c.sprite << ": the middle is whole";
  }
}

// A card's drop shadow darkens the ground just below and beside it, fading out within its reach,
// and leaves the card itself as it is.
TEST_F(EngineScene, ACardsShadowFallsJustBelowItAndFadesOut) {
  Load([&](Scene& s) {
    GameObject* canvas = Canvas(s);
    GameObject* ground = Element(canvas, "Ground", {0, 0}, {320, 180});
    ground->AddComponent<Image>()->color = Color::White();
    auto* card = Element(canvas, "Card", {80, 60}, {160, 80})->AddComponent<Image>();
    card->color = Color::Red();
    card->sprite = "RoundedRect";
    card->type = ImageType::Sliced;
    card->sliceBorder = 20;
    card->shadow = 12;
  });
  Picture p = Draw();
  auto grey = [](Px c) { return c.r < 235 && c.r == c.g && c.g == c.b; };
  EXPECT_GT(p.Count(100, 52, 220, 60, grey), 120 * 8 * 9 / 10) << "just below the card";
  EXPECT_GT(p.Count(242, 80, 248, 120, grey), 0) << "beside it";
  EXPECT_EQ(p.Count(0, 0, 320, 40, grey), 0) << "nothing beyond its reach";
  EXPECT_EQ(p.Count(90, 70, 230, 130, RedIsh), 140 * 60) << "the card is whole over it";
}

TEST_F(EngineScene, ScreenshotStepWritesPicturesOfTheScreenInBothOrientations) {
  Load([](Scene& s) {
    MainCamera(s, {0, 0, -4});
    Box(s, {0, 0, 0}, Color::Red());
  });
  std::filesystem::path dir = std::filesystem::path(h->dataDir()) / "shots";
  const std::string land = (dir / "landscape.png").string(), port = (dir / "portrait.png").string();
  ScriptRunner runner(*h);
  ScriptResult r = runner.Run("frames 2\nscreenshot " + land + "\n");
  ASSERT_TRUE(r.ok) << r.message;
  // Portrait swaps the sides, so the same loaded scene must now give a picture of 180 by 320. The
  // script steps two frames before it takes the picture.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  r = runner.Run("frames 2\nscreenshot " + port + "\n");
  ASSERT_TRUE(r.ok) << r.message;

  for (auto [path, w, hgt] : {std::tuple{land, 320, 180}, {port, 180, 320}}) {
    Picture pic;
    std::string error;
    ASSERT_TRUE(LoadPng(path, pic.w, pic.h, pic.rgba, &error)) << error;
    EXPECT_EQ(pic.w, w) << path;
    EXPECT_EQ(pic.h, hgt) << path;
    EXPECT_TRUE(RedIsh(pic.At(pic.w / 2, pic.h / 2))) << path << ": the cube is in the picture";
    EXPECT_TRUE(Near(pic.At(0, 0), kSkyPx)) << path;
  }
}

TEST_F(EngineScene, ScreenshotToAPlaceThatCannotBeWrittenFailsTheStepWithTheReason) {
  Load([](Scene&) {});
  // A regular file stands where the path needs a folder, so shot.png cannot be created beneath it,
  // whatever the user's permissions.
  const std::string blocker = (std::filesystem::path(h->dataDir()) / "file").string();
  ASSERT_TRUE(File::WriteAllText(blocker, "x"));
  ScriptRunner runner(*h);
  ScriptResult r = runner.Run("screenshot " + blocker + "/shot.png\n");
  EXPECT_FALSE(r.ok);
  // The failure must name the picture, so that someone reading a script's result can tell which
  // screenshot was not written.
  EXPECT_NE(r.message.find("shot.png"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace eng
