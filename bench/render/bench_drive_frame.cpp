// The game's own frames: road level 6 (the harbour town, the longest road level) played by
// its script on the harness while every frame is drawn offscreen at 1280x720 with the
// graphics settings the game would choose here (the auto preset for this device, or
// --graphics PRESET), through the same offscreen frame the screenshots use.
//
//   drive_frame_720p  whole frames (engine step, collection, drawing, waiting for the GL)
//                     over whole runs of the level: the median frame rate, the 99th
//                     percentile against the median, and the worst frame.
//   ui_vs_noui_720p   at frames spread over one run, the same collected frame drawn with its
//                     interface and without it, alternating; the median of their ratios.
//
//   bench_drive_frame [--graphics auto|low|medium|high] [--rounds N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/File.h"
#include "engine/core/Graphics.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/Screenshots.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"
#include "game/RegisterGame.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"
#include "kits/RegisterKits.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMode = 1, kLevel = 6;
constexpr const char* kLevelName = "Vehicles06";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

/// The game's driving scenes at their build indices, with stand-ins for the menus.
eng::HarnessOptions DrivingScenes() {
  eng::HarnessOptions o;
  o.width = kWidth;
  o.height = kHeight;
  auto none = [](eng::Scene&) { return true; };
  o.scenes = {{"SplashScreen", "", none},   {"MainMenu", "", none}, {"LevelSelection", "", none},
              {"PlayerSelection", "", none}, {"GamePlay", "GamePlay.json", {}}, {"ParkingMode", "ParkingMode.json", {}}};
  return o;
}

/// A fresh record that plays road level 6.
void ChooseLevel() {
  game::StartNewRun();
  game::SaveData::Instance = std::make_shared<game::SaveData>();
  game::SaveData& s = *game::SaveData::Instance;
  s.ModesNum = kMode;
  s.VehicleLevel = kLevel;
  game::GameManager::Instance().Initialized = true;
  game::GameManager::Instance().CurrentLevel = kLevel;
}

std::string Script() {
  return eng::File::Join(eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scripts"), "missions"),
                         std::string(kLevelName) + ".script");
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

/// Plays the level once; `perFrame` runs in every frame's render phase.
bool PlayLevel(const std::function<void()>& perFrame) {
  eng::Harness h(DrivingScenes());
  ChooseLevel();
  if (!h.LoadScene("GamePlay")) {
    std::fprintf(stderr, "GamePlay did not load\n");
    return false;
  }
  const int hook = h.engine().AddHook(eng::FramePhase::Render, perFrame);
  eng::ScriptResult r = eng::ScriptRunner(h).RunFile(Script());
  h.engine().RemoveHook(hook);
  if (!r.ok) std::fprintf(stderr, "%s: %s\n", kLevelName, r.message.c_str());
  return r.ok;
}

struct DriveRun {
  std::vector<double> frames;  // seconds, frame end to frame end
  std::vector<double> drawing;  // seconds of each frame spent collecting and drawing
  int worstFrame = 0;
};

bool Drive(DriveRun& run) {
  std::string error;
  bool ok = true;
  Clock::time_point last{};
  bool first = true;
  const bool played = PlayLevel([&] {
    if (!ok) return;
    const Clock::time_point drawStart = Clock::now();
    if (!eng::OffscreenFrame::Shared().DrawScene(kWidth, kHeight, error)) {
      std::fprintf(stderr, "drawing failed: %s\n", error.c_str());
      ok = false;
      return;
    }
    const Clock::time_point now = Clock::now();
    if (!first) {
      const double dt = Seconds(last, now);
      if (run.frames.empty() || dt > run.frames[run.worstFrame]) run.worstFrame = static_cast<int>(run.frames.size());
      run.frames.push_back(dt);
      run.drawing.push_back(Seconds(drawStart, now));
    }
    first = false;
    last = now;
  });
  return ok && played && !run.frames.empty();
}

/// The interface's share: at every `every`th frame of a run, that frame with and without it.
bool UiShare(int every, std::vector<double>& ratios) {
  std::string error;
  bool ok = true;
  long frame = 0;
  const bool played = PlayLevel([&] {
    if (!ok || ++frame % every != 0) return;
    eng::OffscreenFrame& f = eng::OffscreenFrame::Shared();
    if (!f.DrawScene(kWidth, kHeight, error)) {
      ok = false;
      return;
    }
    const eng::RenderList withUi = f.lastList();
    eng::RenderList noUi = withUi;
    noUi.ui.clear();
    const bench::PairResult r = bench::MeasurePair([&] { ok = f.DrawList(withUi, kWidth, kHeight, error) && ok; },
                                                   [&] { ok = f.DrawList(noUi, kWidth, kHeight, error) && ok; }, 6, 5);
    ratios.push_back(r.ratio());
  });
  if (!ok) std::fprintf(stderr, "drawing failed: %s\n", error.c_str());
  return ok && played && !ratios.empty();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--graphics") == 0 && i + 1 < argc) {
      auto p = eng::Graphics::Parse(argv[++i]);
      if (!p) {
        std::fprintf(stderr, "--graphics takes auto, low, medium or high\n");
        return 2;
      }
      eng::Graphics::SetRunPreset(p);
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_drive_frame [--graphics auto|low|medium|high] [--rounds N]\n");
      return 2;
    }
  }
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
  eng::Debug::SetEchoToStderr(std::getenv("BENCH_ECHO") != nullptr);

  std::vector<double> medians, p99s, worsts;
  for (int r = 0; r < rounds; ++r) {
    DriveRun run;
    if (!Drive(run)) return 1;
    const double median = bench::Median(run.frames), p99 = Percentile(run.frames, 0.99);
    const double worst = run.frames[run.worstFrame];
    if (r == 0) {
      const eng::GlRenderer* renderer = eng::OffscreenFrame::Shared().renderer();
      const eng::GraphicsSettings s = renderer->Settings();
      std::printf("renderer: %s; graphics %s (%s): %d samples, anisotropy %d\n", eng::Graphics::device().c_str(),
                  eng::Graphics::Name(eng::Graphics::preset()), eng::Graphics::Name(s.preset), s.msaaSamples,
                  s.anisotropy);
      const eng::RenderStats& st = renderer->Stats();
      std::printf("last frame: %d draw calls, %d of them the interface (%d images, %d glyphs)\n", st.drawCalls,
                  st.uiDrawCalls, st.uiQuads, st.glyphs);
    }
    std::printf("run %d: %zu frames, median %.2f ms (drawing %.2f), p99 %.2f ms, worst %.1f ms at frame %d (drawing %.1f)\n",
                r + 1, run.frames.size(), median * 1e3, bench::Median(run.drawing) * 1e3, p99 * 1e3, worst * 1e3,
                run.worstFrame + 1, run.drawing[run.worstFrame] * 1e3);
    std::fflush(stdout);
    medians.push_back(median);
    p99s.push_back(p99);
    worsts.push_back(worst);
  }
  const double median = bench::Median(medians);
  bench::PrintRatio("drive_frame_720p_median_fps", 1.0 / median, ">=", 200);
  bench::PrintRatio("drive_frame_720p_p99_vs_median", bench::Median(p99s) / median, "<=", 2);
  bench::PrintRatio("drive_frame_720p_worst_ms", *std::max_element(worsts.begin(), worsts.end()) * 1e3, "<=", 50);

  std::vector<double> ratios;
  if (!UiShare(97, ratios)) return 1;
  bench::PrintRatio("ui_vs_noui_720p", bench::Median(ratios), "<=", 1.25);
  eng::OffscreenFrame::Shared().Release();
  return 0;
}
