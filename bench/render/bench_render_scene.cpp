// A whole game frame offscreen at 1280x720: the engine steps a scene of 500 lit boxes on a
// textured ground (mesh renderers with materials, a main camera, contact shadows) under a
// full-screen UI of images, filled bars, buttons and texts, then the scene collector turns it
// into a draw list and the renderer draws it. Reported beside the same frame without the UI,
// for information: the goals of the game's frames are bench_drive_frame's.
//   bench_render_scene [google benchmark flags] [--screenshot FILE.png]
#include "engine/RegisterEngine.h"
#include "engine/core/GameObject.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Pictures.h"
#include "engine/render/Png.h"
#include "engine/render/SceneCollector.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

constexpr int kWidth = 1280, kHeight = 720;

/// Turns a few boxes every frame, as cars and props move in play.
class Spinner : public Component {
 public:
  float speed = 90;
  // Scaling by the frame's delta time keeps the turning rate the same whatever the frame length.
  // The new turn is multiplied on the right, so it is about the box's own up axis.
  void Update() override { transform().SetRotation(transform().rotation() * Quat::Euler(0, speed * Time::deltaTime(), 0)); }
};

/// Scrolls the ground's texture, as the road does.
class Scroller : public Component {
 public:
  void Update() override {
    // The renderer is used without a check, so a Scroller needs a MeshRenderer on the same object;
    // BuildScene gives the road one first.
    auto* mr = gameObject().GetComponent<MeshRenderer>();
    Vec2 o = mr->material().GetTextureOffset("_MainTex");
    // Only y advances, by 0.5 per second of engine time; x is written back as it was read.
    mr->material().SetTextureOffset("_MainTex", {o.x, o.y + Time::deltaTime() * 0.5f});
  }
};

// Maps a non-negative index to one of twelve hues, repeating after that. t runs over [0, 6) and
// each channel is a clamped ramp around its own part of the circle: i = 0 gives t = 0 and red, i =
// 2 gives t = 1 and yellow, i = 4 gives t = 2 and green.
Color Hue(int i) {
  const float t = static_cast<float>(i % 12) / 12.0f * 6.0f;
  const float r = std::clamp(std::fabs(t - 3.0f) - 1.0f, 0.0f, 1.0f);
  const float g = std::clamp(2.0f - std::fabs(t - 2.0f), 0.0f, 1.0f);
  const float b = std::clamp(2.0f - std::fabs(t - 4.0f), 0.0f, 1.0f);
  // The floor of 0.2 keeps every channel between 0.2 and 1, so no box has a fully dark channel.
  return {0.2f + 0.8f * r, 0.2f + 0.8f * g, 0.2f + 0.8f * b, 1.0f};
}

// Creates a UI child in its parent's scene. Anchors and pivot are all at zero, so pos is the
// offset between the two lower left corners, and sizeDelta is the full size because the anchors
// coincide.
GameObject* Element(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateIn(parent->scene(), name);
  go->transform().SetParent(&parent->transform(), false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

// Returns the image so that callers can go on to set its sprite or fill, or reach its object to
// add a button.
Image* Panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color c) {
  auto* img = Element(parent, name, pos, size)->AddComponent<Image>();
  img->color = c;
  return img;
}

Text* Label(GameObject* parent, const std::string& text, Vec2 pos, Vec2 size, int fontSize, TextAnchor a) {
  auto* t = Element(parent, "Label", pos, size)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = a;
  t->color = Color::White();
  return t;
}

// Scene builder handed to the harness by main. The whole interface hangs under one object named
// "Canvas", which lets Frame switch it with a single call; main looks it up by that name, so the
// two must agree.
bool BuildScene(Scene& s) {
  GameObject* cam = GameObject::CreateIn(&s, "Main Camera");
  cam->SetTag("MainCamera");
  const Vec3 eye{0, 14, -22}, target{0, 0, 6};
  cam->transform().SetPosition(eye);
  // The view direction is (0, -14, 28), about 27 degrees below the horizon.
  cam->transform().SetRotation(Quat::LookRotation(target - eye));
  auto* c = cam->AddComponent<Camera>();
  c->SetClearFlags(CameraClearFlags::SolidColor);
  c->SetBackgroundColor({0.45f, 0.7f, 0.95f, 1});
  c->SetClipPlanes(0.3f, 300);

  GameObject* ground = GameObject::CreateIn(&s, "Ground");
  ground->transform().SetLocalScale({8, 1, 8});
  auto* gm = ground->AddComponent<MeshRenderer>();
  gm->mesh = PrimitiveMesh::Plane;
  gm->SetColor({0.35f, 0.6f, 0.3f, 1});
  GameObject* road = GameObject::CreateIn(&s, "Road");
  // Lifted slightly above the ground plane, as two planes at the same height would fight over
  // depth.
  road->transform().SetPosition({0, 0.01f, 0});
  road->transform().SetLocalScale({0.8f, 1, 8});
  auto* rm = road->AddComponent<MeshRenderer>();
  rm->mesh = PrimitiveMesh::Plane;
  rm->material().mainTexture = "Road";
  rm->material().mainTextureScale = {1, 8};
  road->AddComponent<Scroller>();

  for (int i = 0; i < 500; ++i) {
    // 25 columns by 20 rows: box 0 stands at x = -19.2, z = -6 and box 499 at x = 19.2, z = 24.4.
    const int gx = i % 25, gz = i / 25;
    GameObject* box = GameObject::CreateIn(&s, "Box");
    box->transform().SetPosition({(gx - 12) * 1.6f, 0.5f, gz * 1.6f - 6});
    box->transform().SetRotation(Quat::Euler(0, i * 17.0f, 0));
    box->transform().SetLocalScale({1, 0.6f + (i % 5) * 0.3f, 1});
    box->AddComponent<MeshRenderer>()->SetColor(Hue(i));
    // Picks boxes 2, 9, 16 and so on up to 499, which makes 72 moving boxes.
    if (i % 7 == 2) box->AddComponent<Spinner>();
  }

  // A full-screen menu: dimming layer, top bar, a 4x4 grid of level buttons with labels,
  // a side panel with a radial timer, and a progress bar.
  GameObject* canvas = GameObject::CreateIn(&s, "Canvas");
  canvas->AddComponent<Canvas>();
  // The reference resolution equals the frame's size, so the positions and sizes below can be read
  // as pixels.
  canvas->AddComponent<CanvasScaler>()->referenceResolution = {kWidth, kHeight};
  Panel(canvas, "Dim", {0, 0}, {kWidth, kHeight}, {0, 0, 0, 0.35f});
  Panel(canvas, "TopBar", {0, kHeight - 90.0f}, {kWidth, 90}, {0.1f, 0.1f, 0.2f, 0.85f});
  Label(canvas, "SELECT LEVEL", {0, kHeight - 90.0f}, {kWidth, 90}, 48, TextAnchor::MiddleCenter);
  Label(canvas, "Coins 12 450", {20, kHeight - 90.0f}, {400, 90}, 28, TextAnchor::MiddleLeft);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Row 0 is the lowest. The last button starts at (710, 470) and ends at (880, 570), clear of
      // the side panel at x = 930 and the top bar at y = 630.
      Vec2 pos{140.0f + col * 190.0f, 110.0f + row * 120.0f};
      Image* img = Panel(canvas, "Level", pos, {170, 100}, {0.95f, 0.75f, 0.2f, 0.95f});
      img->sprite = "RoundedRect";
      auto* button = img->gameObject().AddComponent<Button>();
      // One disabled button puts both button states in the frame.
      if (row == 3 && col == 3) button->interactable = false;
      // The label is a child of the button, so its position is relative to the button's corner.
      // Numbers run from 1 at the lower left to 16 at the upper right.
      Label(&img->gameObject(), "Level " + std::to_string(row * 4 + col + 1), {0, 0}, {170, 100}, 26,
            TextAnchor::MiddleCenter);
    }
  Panel(canvas, "Side", {930, 110}, {320, 460}, {0.15f, 0.15f, 0.25f, 0.9f});
  Panel(canvas, "Badge", {1010, 400}, {160, 160}, Color::White())->sprite = "Circle";
  Image* timer = Panel(canvas, "Timer", {1010, 400}, {160, 160}, {0.2f, 0.9f, 0.3f, 0.6f});
  timer->type = ImageType::Filled;
  timer->fillMethod = FillMethod::Radial360;
  timer->SetFillAmount(0.7f);
  Label(canvas, "Daily reward ready! Come back tomorrow for more coins and a new car.", {950, 130}, {280, 250},
        24, TextAnchor::MiddleCenter);
  Image* bar = Panel(canvas, "Progress", {40, 20}, {1200, 40}, {0.3f, 0.8f, 1.0f, 1});
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.62f);
  Label(canvas, "62 %", {40, 20}, {1200, 40}, 24, TextAnchor::MiddleCenter);
  return true;
}

// Everything a frame needs. The cache is built on the renderer and the collector on the cache, so
// members are declared after what they depend on, and an early return from main destroys the
// context after its users. canvas is a borrowed pointer to an object of the loaded scene.
struct Bench {
  std::unique_ptr<Harness> harness;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<PictureCache> pictures;
  std::unique_ptr<SceneCollector> collector;
  RenderList list;
  GameObject* canvas = nullptr;
};

// Benchmark functions receive only their State, so main passes its Bench through this pointer, set
// before the benchmarks run.
Bench* gBench = nullptr;

/// One game frame: the engine's frame, then collecting and drawing it.
void Frame(Bench& b, bool ui) {
  // Switching only on a change keeps repeated frames of one variant free of activation work.
  if (b.canvas->activeSelf() != ui) b.canvas->SetActive(ui);
  // Stepping comes first so that the collected list holds this frame's movement.
  b.harness->Step(1);
  b.context->Bind();
  b.collector->Collect(b.list);
  b.renderer->Render(b.list, kWidth, kHeight);
  b.context->Finish();
}

void BM_GameFrame720p(benchmark::State& state) {
  Bench& b = *gBench;
  for (auto _ : state) Frame(b, state.range(0) != 0);
  // A rate counter divides the iterations by the elapsed time, which is wall time here because of
  // UseRealTime.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = b.renderer->Stats().drawCalls;
}
BENCHMARK(BM_GameFrame720p)->Arg(1)->Arg(0)->ArgName("ui")->UseRealTime()->Unit(benchmark::kMillisecond);

// Frames per second over one timed batch: 40 frames in 0.2 s give 200. Switching the interface on
// or off falls inside the first frame of the batch.
double Fps(Bench& b, bool ui, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) Frame(b, ui);
  std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
  return frames / dt.count();
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty; seven values
// give v[3], four give the mean of v[1] and v[2].
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The option and its file name are kept out of the arguments passed to the benchmark library.
    // A trailing --screenshot with no file is passed on like any other argument.
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  // Initialize removes the flags it recognises and lowers the count, so it works on this copy and
  // leaves argv alone.
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());

  RegisterEngineTypes();
  RegisterComponent<Spinner>("BenchSpinner");
  RegisterComponent<Scroller>("BenchScroller");

  Bench b;
  std::string error;
  b.context = OffscreenContext::Create({kWidth, kHeight, 0}, error);
  if (!b.context) {
    std::fprintf(stderr, "bench_render_scene: no offscreen OpenGL context: %s\n", error.c_str());
    return 1;
  }
  // The renderer is created only once an OpenGL context exists.
  b.renderer = GlRenderer::Create({}, error);
  if (!b.renderer) {
    std::fprintf(stderr, "bench_render_scene: %s\n", error.c_str());
    return 1;
  }
  b.pictures = std::make_unique<PictureCache>(*b.renderer);
  b.collector = std::make_unique<SceneCollector>(b.pictures.get());
  HarnessOptions options;
  options.width = kWidth;
  options.height = kHeight;
  b.harness = std::make_unique<Harness>(options);
  b.harness->AddScene("Bench", BuildScene);
  if (!b.harness->LoadScene("Bench")) {
    std::fprintf(stderr, "bench_render_scene: the scene could not be built\n");
    return 1;
  }
  b.canvas = b.harness->Find("Canvas");
  std::printf("renderer: %s (EGL %s)\n", b.renderer->DeviceName().c_str(), b.context->Platform().c_str());
  gBench = &b;

  for (int i = 0; i < 5; ++i) Frame(b, true);  // warm caches and the glyph atlas
  std::printf("frame: %zu cameras, %d draw calls (%d of the interface), %d meshes, %d UI images, %d glyphs\n",
              b.list.cameras.size(), b.renderer->Stats().drawCalls, b.renderer->Stats().uiDrawCalls,
              b.renderer->Stats().meshInstances, b.renderer->Stats().uiQuads, b.renderer->Stats().glyphs);
  // Saves the last warm-up frame, interface included, before the benchmarks draw over it. A failed
  // save is reported but does not stop the run.
  if (!screenshot.empty() && !SavePng(screenshot, kWidth, kHeight, b.context->ReadPixels(), &error))
    std::fprintf(stderr, "bench_render_scene: %s\n", error.c_str());

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Both variants in this run, alternating, median of the rounds.
  constexpr int kRounds = 7, kFrames = 40;
  std::vector<double> ui, noUi;
  for (int r = 0; r < kRounds; ++r) {
    // Swapping which variant goes first each round spreads slow drift in the machine's speed over
    // both.
    if (r % 2 == 0) {
      ui.push_back(Fps(b, true, kFrames));
      noUi.push_back(Fps(b, false, kFrames));
    } else {
      noUi.push_back(Fps(b, false, kFrames));
      ui.push_back(Fps(b, true, kFrames));
    }
  }
  // For information only: a made-up scene moves with the machine's load and says little of
  // the game's frames, whose goals bench_drive_frame measures on a real level.
  std::printf("info synthetic_scene_fps_720p %.1f\n", Median(ui));
  std::printf("info synthetic_scene_fps_720p_no_ui %.1f\n", Median(noUi));
  // Teardown goes from users to what they use: the collector before its cache, the cache before
  // its renderer, and the context last.
  b.harness.reset();
  b.collector.reset();
  b.pictures.reset();
  b.renderer.reset();
  b.context.reset();
  return 0;
}
