// The game executable: parses the flags, sets up the layers and runs the game in a window,
// or headless (scripts, demos, screenshots) where asked or where no window can be opened.
#include <cstdio>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "GameSetup.h"
#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Random.h"
#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

#if HAVE_ENGINE_RENDER
#include "engine/render/DesktopFrontend.h"
#include "engine/render/Window.h"
#endif

namespace {

constexpr double kDemoSeconds = 5.0;
constexpr const char* kTitle = "Driving Game";

/// The scene a run starts with: --scene (after the start-up step) or the first of the list.
bool FirstScene(const game_app::CommandLine& cl, const std::vector<eng::SceneEntry>& scenes, int& index) {
  if (cl.scene.empty()) {
    index = 0;
    return !scenes.empty();
  }
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == cl.scene) index = static_cast<int>(i);
  if (index < 0) {
    std::fprintf(stderr, "game: no scene '%s' in the build list\n", cl.scene.c_str());
    return false;
  }
  game_app::RunStartupStep();
  return true;
}

bool Screenshot(const std::string& path) {
  std::string error;
  if (!eng::Automation::Screenshot(path, error)) {
    std::fprintf(stderr, "game: screenshot failed: %s\n", error.c_str());
    return false;
  }
  std::printf("screenshot: %s\n", path.c_str());
  return true;
}

/// Runs the game on the harness (virtual clock): the script if there is one, else the
/// demo seconds; then the --screenshot. A window, when given, shows the frames.
int RunOnHarness(const game_app::CommandLine& cl, std::vector<eng::SceneEntry> scenes,
                 [[maybe_unused]] void* frontend) {
  eng::HarnessOptions options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.dataDir = cl.dataDir.empty() ? eng::Application::persistentDataPath() : cl.dataDir;
  options.echoLog = true;
  options.seed = cl.seed.value_or(1);
  options.scenes = std::move(scenes);
  eng::Harness harness(options);
  if (cl.android) eng::Application::SetPlatform(eng::RuntimePlatform::Android);
#if HAVE_ENGINE_RENDER
  auto* window = static_cast<eng::DesktopFrontend*>(frontend);
  if (window) window->Attach(harness.engine(), /*feedInput=*/false);
  struct DetachAtEnd {
    eng::DesktopFrontend* w;
    ~DetachAtEnd() {
      if (w) w->Detach();
    }
  } detach{window};
#endif

  int first = -1;
  if (!FirstScene(cl, harness.engine().buildList(), first)) return 2;
  const std::string name = harness.engine().buildList()[first].name;
  if (!harness.LoadScene(name)) {
    std::fprintf(stderr, "game: scene '%s' could not be loaded\n", name.c_str());
    return 1;
  }

  if (!cl.script.empty()) {
    eng::ScriptRunner runner(harness);
    eng::ScriptResult r = runner.RunFile(cl.script);
    if (!r.ok) {
      std::fprintf(stderr, "script failed: %s\n", r.message.c_str());
      return 1;
    }
    std::printf("script passed: %s\n", cl.script.c_str());
  } else {
    harness.RunSeconds(kDemoSeconds);
  }
  if (!cl.screenshot.empty() && !Screenshot(cl.screenshot)) return 1;
  return 0;
}

#if HAVE_ENGINE_RENDER
/// The game in a window on the real clock. -1 when no window can be opened.
int RunWindowed(const game_app::CommandLine& cl, std::vector<eng::SceneEntry>& scenes) {
  eng::DesktopParams params;
  params.title = kTitle;
  params.width = cl.windowWidth;
  params.height = cl.windowHeight;
  params.fullscreen = cl.fullscreen;
  std::string error;
  auto frontend = eng::DesktopFrontend::Open(params, error);
  if (!frontend) {
    std::fprintf(stderr, "game: %s; running headless\n", error.c_str());
    return -1;
  }
  // A script plays in the window at its own steady pace, on the harness' clock.
  if (!cl.script.empty()) return RunOnHarness(cl, std::move(scenes), frontend.get());

  eng::Application::SetHeadless(false);
  eng::Application::ClearQuitRequest();
  if (cl.android) eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  if (cl.seed) eng::Random::InitState(*cl.seed);
  eng::EngineSettings settings;
  settings.screenWidth = frontend->window().DrawableWidth();
  settings.screenHeight = frontend->window().DrawableHeight();
  int status = 0;
  {
    eng::Engine engine(std::make_unique<eng::SteadyClock>(), settings);
    engine.buildList() = scenes;
    int first = -1;
    if (!FirstScene(cl, engine.buildList(), first)) return 2;
    if (!engine.LoadSceneNow(first)) {
      std::fprintf(stderr, "game: scene '%s' could not be loaded\n", engine.buildList()[first].name.c_str());
      return 1;
    }
    frontend->Attach(engine, /*feedInput=*/true);
    bool shot = cl.screenshot.empty();
    frontend->Run([&] {
      if (!shot && eng::Time::realtimeSinceStartup() >= kDemoSeconds) {
        shot = true;
        if (!Screenshot(cl.screenshot)) status = 1;
      }
    });
    frontend->Detach();
  }
  return status;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = game_app::ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "game: %s\n%s", error.c_str(), game_app::UsageText());
    return 2;
  }
  if (cl->help) {
    std::printf("%s", game_app::UsageText());
    return 0;
  }
  if (cl->version) {
    std::printf("%s %s\n", eng::Application::identifier().c_str(), eng::Application::version().c_str());
    return 0;
  }
  if (!cl->dataDir.empty()) eng::Application::SetPersistentDataPath(cl->dataDir);
  eng::File::CreateDirectories(eng::Application::persistentDataPath());

  game_app::RegisterAllTypes();
  game_app::ConfigureServices(*cl);
  std::vector<eng::SceneEntry> scenes;
  if (!game_app::LoadBuildList(scenes, error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  if (!cl->headless) {
#if HAVE_ENGINE_RENDER
    int status = RunWindowed(*cl, scenes);
    if (status >= 0) return status;
#else
    std::fprintf(stderr, "game: this build has no window frontend; running headless\n");
#endif
  }
  return RunOnHarness(*cl, std::move(scenes), nullptr);
}
