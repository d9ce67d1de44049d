// The game executable: parses the flags, sets up the layers and runs the game headless
// (scripts, demos, screenshots) or in a window.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "GameSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace {

constexpr double kDemoSeconds = 5.0;

int RunHeadless(const game_app::CommandLine& cl, std::vector<eng::SceneEntry> scenes) {
  eng::HarnessOptions options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.dataDir = cl.dataDir.empty() ? eng::Application::persistentDataPath() : cl.dataDir;
  options.echoLog = true;
  options.seed = cl.seed.value_or(1);
  options.scenes = std::move(scenes);
  eng::Harness harness(options);
  if (cl.android) eng::Application::SetPlatform(eng::RuntimePlatform::Android);

  std::string first = cl.scene.empty() ? harness.engine().buildList().front().name : cl.scene;
  if (!cl.scene.empty()) {
    if (eng::SceneManager::BuildIndexOf(cl.scene) < 0) {
      std::fprintf(stderr, "game: no scene '%s' in the build list\n", cl.scene.c_str());
      return 2;
    }
    game_app::RunStartupStep();
  }
  if (!harness.LoadScene(first)) {
    std::fprintf(stderr, "game: scene '%s' could not be loaded\n", first.c_str());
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
  if (!cl.screenshot.empty()) {
    std::string error;
    if (!eng::Automation::Screenshot(cl.screenshot, error)) {
      std::fprintf(stderr, "game: screenshot failed: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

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
    // The window frontend is not part of this build yet: run the same game headless.
    std::fprintf(stderr, "game: no window frontend in this build; running headless\n");
  }
  return RunHeadless(*cl, std::move(scenes));
}
