// Offscreen frame time at 1280x720: 500 lit boxes on a ground plane with contact
// shadows, with and without a full-screen UI of a few dozen images and texts; and, for
// information, the UI frame with shadow-mapped shadows instead of contact shadows.
//   bench_render [google benchmark flags] [--screenshot FILE.png] [--scene-screenshot FILE.png]
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Png.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace eng;

constexpr int kWidth = 1280, kHeight = 720;

struct Bench {
  // Declared before the renderer so that it is destroyed after it: members go in reverse order,
  // and GL objects need a live context.
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<GlRenderer> renderer;
  RenderList scene;   // boxes only
  RenderList withUi;  // boxes + UI
  RenderList shadowMapped;  // boxes + UI, shadow map instead of contact shadows
  // Shared by the three lists: RenderFrame raises it whichever list it draws, so the spin carries
  // on from one variant to the next.
  int frame = 0;
};

Bench* gBench = nullptr;

// Twelve hues round the colour wheel, with t running from 0 up to 5.5. For i = 4, t is 2: r and b
// clamp to 0 and g to 1, giving {0.2, 1, 0.2}. i = 12 wraps to the first hue.
Color Hue(int i) {
  const float t = static_cast<float>(i % 12) / 12.0f * 6.0f;
  const float r = std::clamp(std::fabs(t - 3.0f) - 1.0f, 0.0f, 1.0f);
  const float g = std::clamp(2.0f - std::fabs(t - 2.0f), 0.0f, 1.0f);
  const float b = std::clamp(2.0f - std::fabs(t - 4.0f), 0.0f, 1.0f);
  return {0.2f + 0.8f * r, 0.2f + 0.8f * g, 0.2f + 0.8f * b, 1.0f};
}

// Mesh order matters: ground is index 0, road 1 and the boxes start at 2, where RenderFrame begins
// its spinning.
void BuildScene(Bench& b, TextureId roadTexture) {
  CameraDraw cam;
  const Vec3 eye{0, 14, -22}, target{0, 0, 6};
  // The view matrix is the inverse of the camera's own placement, with unit scale so that
  // distances are kept.
  cam.view = Mat4::TRS(eye, Quat::LookRotation(target - eye), Vec3::One()).Inverse();
  cam.projection = Mat4::Perspective(60.0f, float(kWidth) / kHeight, 0.3f, 300.0f);
  cam.clear = CameraClear::Color;
  cam.clearColor = {0.45f, 0.7f, 0.95f, 1};
  MeshDraw ground;
  ground.primitive = DrawPrimitive::Plane;
  ground.model = Mat4::TRS({0, 0, 0}, Quat::Identity(), {8, 1, 8});
  ground.color = {0.35f, 0.6f, 0.3f, 1};
  cam.meshes.push_back(ground);
  MeshDraw road;
  road.primitive = DrawPrimitive::Plane;
  // Raised by 0.01 because the ground plane lies at y = 0, and two coplanar surfaces would flicker
  // through each other.
  road.model = Mat4::TRS({0, 0.01f, 0}, Quat::Identity(), {0.8f, 1, 8});
  road.texture = roadTexture;
  road.textureScale = {1, 8};
  cam.meshes.push_back(road);
  for (int i = 0; i < 500; ++i) {
    // A grid of 25 columns by 20 rows, centred on x = 0. Box 0 lands at x = -19.2, z = -6 and box
    // 499 at x = 19.2, z = 24.4.
    const int gx = i % 25, gz = i / 25;
    MeshDraw box;
    box.primitive = DrawPrimitive::Cube;
    box.model = Mat4::TRS({(gx - 12) * 1.6f, 0.5f, gz * 1.6f - 6}, Quat::Euler(0, i * 17.0f, 0),
                          {1, 0.6f + (i % 5) * 0.3f, 1});
    box.color = Hue(i);
    cam.meshes.push_back(box);
  }
  b.scene.cameras = {cam};
  b.scene.clearColor = Color::Black();
}

void BuildUi(Bench& b, TextureId icon) {
  // Takes the finished scene as its base, so BuildScene must have run first.
  b.withUi = b.scene;
  // Returns a pointer to the quad inside the list so that callers can add a texture or fill. Each
  // caller is done with it before the next quad is added, so nothing depends on the address
  // lasting.
  auto quad = [&](DrawRect r, Color c) {
    UiQuadDraw q;
    q.rect = r;
    q.color = c;
    return &b.withUi.AddQuad(q);
  };
  auto text = [&](const std::string& s, DrawRect r, float size, UiTextHAlign h) {
    UiTextDraw t;
    t.text = s;
    t.rect = r;
    t.fontSize = size;
    t.hAlign = h;
    t.vAlign = UiTextVAlign::Middle;
    b.withUi.AddText(t);
  };
  // A full-screen menu over the scene: dimming layer, top bar, a 4x4 grid of level
  // buttons with labels, a side panel, progress fills and a bottom bar.
  quad({0, 0, kWidth, kHeight}, {0, 0, 0, 0.35f});
  // y counts up from the bottom edge: this bar runs from 630 to 720.
  quad({0, kHeight - 90.0f, kWidth, 90}, {0.1f, 0.1f, 0.2f, 0.85f});
  text("SELECT LEVEL", {0, kHeight - 90.0f, kWidth, 90}, 48, UiTextHAlign::Center);
  text("Coins 12 450", {20, kHeight - 90.0f, 400, 90}, 28, UiTextHAlign::Left);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Steps of 190 by 120 leave gaps of 20 between buttons of 170 by 100. Row 0 is the lowest,
      // so level 1 sits at the bottom left and level 16 at the top right, ending at x = 880, short
      // of the side panel at 930.
      const DrawRect r{140.0f + col * 190.0f, 110.0f + row * 120.0f, 170, 100};
      quad(r, {0.95f, 0.75f, 0.2f, 0.95f});
      text("Level " + std::to_string(row * 4 + col + 1), r, 26, UiTextHAlign::Center);
    }
  quad({930, 110, 320, 460}, {0.15f, 0.15f, 0.25f, 0.9f});
  UiQuadDraw* badge = quad({1010, 400, 160, 160}, Color::White());
  badge->texture = icon;
  // Same rectangle as the badge, with alpha 0.6 so that the badge shows through.
  UiQuadDraw* timer = quad({1010, 400, 160, 160}, {0.2f, 0.9f, 0.3f, 0.6f});
  timer->fill = UiFillMethod::Radial360;
  timer->fillAmount = 0.7f;
  text("Daily reward ready! Come back tomorrow for more coins and a new car.",
       {950, 130, 280, 250}, 24, UiTextHAlign::Center);
  UiQuadDraw* bar = quad({40, 20, 1200, 40}, {0.3f, 0.8f, 1.0f, 1});
  bar->fill = UiFillMethod::Horizontal;
  // Fills 744 of the 1200 units; the label below is a fixed text and has to be changed along with
  // it.
  bar->fillAmount = 0.62f;
  text("62 %", {40, 20, 1200, 40}, 24, UiTextHAlign::Center);
}

void RenderFrame(Bench& b, RenderList& list) {
  // Spin a few boxes so each frame differs, as in play.
  ++b.frame;
  // Needs a camera in the list; BuildScene supplies the one that all three lists carry.
  auto& meshes = list.cameras[0].meshes;
  for (size_t i = 2; i < meshes.size(); i += 7) {
    // The position is read back from the matrix's last column and the matrix is then rebuilt with
    // unit scale. Adding i to the yaw gives the boxes different angles within one frame.
    Vec3 pos{meshes[i].model.at(0, 3), meshes[i].model.at(1, 3), meshes[i].model.at(2, 3)};
    meshes[i].model = Mat4::TRS(pos, Quat::Euler(0, b.frame * 3.0f + i, 0), {1, 1, 1});
  }
  b.context->Bind();
  b.renderer->Render(list, kWidth, kHeight);
  b.context->Finish();
}

void BM_Frame720p(benchmark::State& state) {
  // Benchmark functions receive only the state, so the shared Bench comes in through the global
  // that main sets beforehand.
  Bench& b = *gBench;
  RenderList& list = state.range(0) == 2 ? b.shadowMapped : state.range(0) ? b.withUi : b.scene;
  for (auto _ : state) RenderFrame(b, list);
  // kIsRate divides the iteration count by the elapsed time, which UseRealTime makes wall time, so
  // the result is frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = b.renderer->Stats().drawCalls;
}
// 0: scene only, 1: scene + UI, 2: scene + UI with the shadow map.
BENCHMARK(BM_Frame720p)->Arg(1)->Arg(0)->Arg(2)->ArgName("variant")->UseRealTime()->Unit(benchmark::kMillisecond);

double Fps(Bench& b, RenderList& list, int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) RenderFrame(b, list);
  std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
  return frames / dt.count();
}

// Sorts its own copy, leaving the caller's rounds in order. Needs at least one value; {1, 2, 3, 4}
// gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Builds tightly packed RGBA rows of 8-pixel squares, so size 32 gives 4 by 4 squares. The square
// at the origin takes c, its neighbour a. Alpha is fixed at 255, whatever the colours hold, and
// channels must lie in 0 to 1 to fit a byte.
std::vector<std::uint8_t> Checker(int size, Color a, Color c) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color& k = ((x / 8 + y / 8) % 2) ? a : c;
      std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = std::uint8_t(k.r * 255);
      p[1] = std::uint8_t(k.g * 255);
      p[2] = std::uint8_t(k.b * 255);
      p[3] = 255;
    }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot, sceneScreenshot;
  int samples = 0;  // --samples N: multisampled target, as the window and the screenshots have
  // Keeps the program name and whatever is not handled here for the benchmark library. An option
  // given last without its value also ends up here.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
      continue;
    }
    if (std::strcmp(argv[i], "--samples") == 0 && i + 1 < argc) {
      samples = std::atoi(argv[++i]);
      continue;
    }
    if (std::strcmp(argv[i], "--scene-screenshot") == 0 && i + 1 < argc) {
      sceneScreenshot = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());

  Bench b;
  std::string error;
  b.context = OffscreenContext::Create({kWidth, kHeight, samples}, error);
  if (!b.context) {
    std::fprintf(stderr, "bench_render: no offscreen OpenGL context: %s\n", error.c_str());
    return 1;
  }
  b.renderer = GlRenderer::Create({}, error);
  if (!b.renderer) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  std::printf("renderer: %s (EGL %s)\n", b.renderer->DeviceName().c_str(),
              b.context->Platform().c_str());
  auto road = Checker(32, {0.3f, 0.3f, 0.32f, 1}, {0.4f, 0.4f, 0.42f, 1});
  auto icon = Checker(32, {1, 0.85f, 0.2f, 1}, {0.9f, 0.5f, 0.1f, 1});
  // Textures are made by the renderer, so both builders have to wait until it exists.
  BuildScene(b, b.renderer->CreateTexture(32, 32, road.data()));
  BuildUi(b, b.renderer->CreateTexture(32, 32, icon.data()));
  b.shadowMapped = b.withUi;
  b.shadowMapped.contactShadow.enabled = false;
  b.shadowMapped.shadowMap.enabled = true;
  b.shadowMapped.shadowMap.center = {0, 0, 6};
  b.shadowMapped.shadowMap.radius = 24;
  // Points at a local of main, which outlives every benchmark run below.
  gBench = &b;

  for (int i = 0; i < 5; ++i) RenderFrame(b, b.withUi);  // warm caches and the glyph atlas
  for (auto [path, list] : {std::pair{&screenshot, &b.withUi}, {&sceneScreenshot, &b.scene}}) {
    if (path->empty()) continue;
    RenderFrame(b, *list);
    // Reads back the frame just drawn, so the matching list is rendered right before. A failed
    // save is reported but does not stop the run.
    if (!SavePng(*path, kWidth, kHeight, b.context->ReadPixels(), &error))
      std::fprintf(stderr, "bench_render: %s\n", error.c_str());
  }

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The comparison: both variants measured in this run, alternating, median of rounds.
  constexpr int kRounds = 7, kFrames = 40;
  std::vector<double> ui, noUi, mapped;
  for (int r = 0; r < kRounds; ++r) {
    // Swapping the order each round keeps slow drift, such as a warming GPU, from favouring one
    // variant throughout.
    if (r % 2 == 0) {
      ui.push_back(Fps(b, b.withUi, kFrames));
      noUi.push_back(Fps(b, b.scene, kFrames));
    } else {
      noUi.push_back(Fps(b, b.scene, kFrames));
      ui.push_back(Fps(b, b.withUi, kFrames));
    }
    mapped.push_back(Fps(b, b.shadowMapped, kFrames));
  }
  // The frame target is measured on the whole game frame by bench_render_scene; these
  // are the renderer's share of it.
  std::printf("info draw_list_fps_720p %.1f\n", Median(ui));
  std::printf("info draw_list_fps_720p_no_ui %.1f\n", Median(noUi));
  std::printf("info draw_list_fps_720p_shadow_map %.1f\n", Median(mapped));
  return 0;
}
