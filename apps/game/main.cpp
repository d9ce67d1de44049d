// The game executable: parses the flags, claims the data folder, sets up the layers and runs
// the game in a window, or headless (scripts, demos, screenshots) where asked.
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "GameSetup.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"
#include "game/menus/SettingsPanel.h"
#include "engine/core/Application.h"
#include "engine/core/DataFolder.h"
#include "engine/core/File.h"
#include "engine/core/Random.h"
#include "engine/core/Automation.h"
#include "engine/core/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/Screen.h"
#include "engine/media/AudioFile.h"
#include "engine/media/AudioSystem.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

static_assert(game_app::kMaxKeyJitter == eng::ScriptRunner::kMaxKeyJitter, "--key-jitter takes the runner's range");

#include "engine/render/DesktopFrontend.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Window.h"

namespace {

constexpr double kDemoSeconds = 5.0;

/// One line on stderr, after the program's name.
[[gnu::format(printf, 1, 2)]] void Complain(const char* format, ...) {
  std::fprintf(stderr, "%s: ", game_app::kProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

/// The scene the build list starts a run with (empty: the first of the list).
std::string& StartScene() {
  static std::string name;
  return name;
}

/// The scene a run starts with: --scene (after the start-up step) or the build list's start.
bool FirstScene(const game_app::CommandLine& cl, const std::vector<eng::SceneEntry>& scenes, int& index) {
  if (cl.scene.empty()) {
    index = 0;
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i].name == StartScene()) index = static_cast<int>(i);
    return !scenes.empty();
  }
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == cl.scene) index = static_cast<int>(i);
  if (index < 0) {
    Complain("no scene '%s' in the build list", cl.scene.c_str());
    return false;
  }
  // A driving scene started for a mode that is played in another one would show an empty HUD.
  if (const game::ModeInfo* mode = cl.mode ? game::FindMode(*cl.mode) : nullptr) {
    const std::string modeScene = game::ScenesName(mode->scene);
    const bool drivingScene = cl.scene == game::ScenesName(game::Scenes::GamePlay) ||
                              cl.scene == game::ScenesName(game::Scenes::ParkingMode);
    if (drivingScene && modeScene != cl.scene) {
      Complain("mode %d is played in the scene '%s', not '%s'", *cl.mode, modeScene.c_str(), cl.scene.c_str());
      return false;
    }
  }
  game_app::PrepareDirectStart(cl);
  return true;
}

bool Screenshot(const std::string& path) {
  std::string error;
  if (!eng::Automation::Screenshot(path, error)) {
    Complain("screenshot failed: %s", error.c_str());
    return false;
  }
  std::printf("screenshot: %s\n", path.c_str());
  return true;
}

/// --audio-out: while it lives, the mixer's output goes into a WAV file (and no device
/// plays it); Finish completes the file.
class AudioOut {
 public:
  static constexpr int kRate = 48000;
  /// False (with a line on stderr) when the file cannot be made.
  bool Open(const std::string& path) {
    if (path.empty()) return true;
    std::string error;
    writer_ = eng::WavWriter::Open(path, kRate, 2, error);
    if (!writer_) {
      Complain("--audio-out: %s", error.c_str());
      return false;
    }
    eng::AudioSystem::SetOutputSampleRate(kRate);
    eng::WavWriter* w = writer_.get();
    eng::AudioSystem::SetCapture([w](const float* stereo, int frames) { w->Write(stereo, frames); });
    return true;
  }
  bool Finish() {
    if (!writer_) return true;
    eng::AudioSystem::SetCapture({});
    std::string error;
    const double seconds = static_cast<double>(writer_->frames()) / kRate;
    const bool ok = writer_->Close(error);
    writer_.reset();
    if (!ok) Complain("--audio-out: %s", error.c_str());
    else eng::Debug::Log("Sound of the run written: " + std::to_string(seconds) + " s");
    return ok;
  }
  ~AudioOut() { Finish(); }

 private:
  std::unique_ptr<eng::WavWriter> writer_;
};

/// Runs the game on the harness (virtual clock): the script if there is one, else the
/// demo seconds; then the --screenshot. A window, when given, shows the frames.
int RunOnHarness(const game_app::CommandLine& cl, std::vector<eng::SceneEntry> scenes,
                 [[maybe_unused]] void* frontend) {
  eng::HarnessOptions options;
  options.width = cl.windowWidth;
  options.height = cl.windowHeight;
  options.dataDir = eng::Application::persistentDataPath();
  options.echoLog = true;
  options.waitForWriter = false;  // saves go to disk at the game's own pace, as in a window
  options.simulateEffects = true;  // its frames may be drawn (a window, screenshots)
  options.seed = cl.seed.value_or(1);
  options.scenes = std::move(scenes);
  eng::Harness harness(options);
  if (cl.android) {
    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    game_app::PromptForTouch();
  }
  auto* window = static_cast<eng::DesktopFrontend*>(frontend);
  if (window) window->Attach(harness.engine(), /*feedInput=*/false);
  struct DetachAtEnd {
    eng::DesktopFrontend* w;
    ~DetachAtEnd() {
      if (w) w->Detach();
    }
  } detach{window};

  AudioOut audioOut;
  if (!audioOut.Open(cl.audioOut)) return 2;
  int first = -1;
  if (!FirstScene(cl, harness.engine().buildList(), first)) return 2;
  const std::string name = harness.engine().buildList()[first].name;
  if (!harness.LoadScene(name)) {
    Complain("scene '%s' could not be loaded", name.c_str());
    return 1;
  }

  if (!cl.script.empty()) {
    eng::ScriptOptions scriptOptions;
    scriptOptions.keyJitter = cl.keyJitter;
    eng::ScriptRunner runner(harness, scriptOptions);
    eng::ScriptResult r = runner.RunFile(cl.script);
    if (!r.ok) {
      std::fprintf(stderr, "script failed: %s\n", r.message.c_str());
      // The frame the script stopped on is what shows why it failed.
      if (!cl.screenshot.empty()) Screenshot(cl.screenshot);
      return 1;
    }
    std::printf("script passed: %s\n", cl.script.c_str());
  } else {
    harness.RunSeconds(kDemoSeconds);
  }
  if (!audioOut.Finish()) return 1;
  if (!cl.screenshot.empty() && !Screenshot(cl.screenshot)) return 1;
  return 0;
}

/// The game in a window on the real clock.
int RunWindowed(const game_app::CommandLine& cl, std::vector<eng::SceneEntry>& scenes) {
  eng::DesktopParams params;
  params.title = game_app::kGameName;
  params.width = cl.windowWidth;
  params.height = cl.windowHeight;
  if (!cl.windowGiven) game::SettingsPanel::StoredWindowSize(params.width, params.height);
  eng::Screen::RequestWindowSize(params.width, params.height);
  params.fullscreen = cl.fullscreen;
  params.sound = cl.audioOut.empty();  // --audio-out mixes into its file instead
  std::string error;
  auto frontend = eng::DesktopFrontend::Open(params, error);
  if (!frontend) {
    Complain("cannot open a window (%s); use --headless", error.c_str());
    return 1;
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
      Complain("scene '%s' could not be loaded", engine.buildList()[first].name.c_str());
      return 1;
    }
    AudioOut audioOut;
    if (!audioOut.Open(cl.audioOut)) return 2;
    frontend->Attach(engine, /*feedInput=*/true);
    bool shot = cl.screenshot.empty();
    frontend->Run([&] {
      if (!shot && eng::Time::realtimeSinceStartup() >= kDemoSeconds) {
        shot = true;
        if (!Screenshot(cl.screenshot)) status = 1;
      }
    });
    frontend->Detach();
    if (!audioOut.Finish()) status = 1;
  }
  return status;
}

/// Where --help's reader finds the files of a run (after --data-dir, when given).
void PrintFilesHelp() {
  const std::string& data = eng::Application::persistentDataPath();
  const std::string folder = data.empty() ? std::string("(no data folder: set GAME_DATA_DIR)") : data;
  std::printf("\nFiles:\n"
              "  %s\n"
              "      the data folder: save file, settings, level stars (--data-dir or GAME_DATA_DIR\n"
              "      choose another)\n"
              "  %s/%s\n"
              "      the log of the last run, with the %d runs before it as %s.1 ... (attach\n"
              "      them to a bug report)\n"
              "  %s\n"
              "      the game's assets (GAME_ASSETS_DIR chooses another)\n",
              folder.c_str(), eng::LogFile::FolderIn(folder).c_str(), eng::LogFile::kFileName,
              eng::LogFile::kRunsKept - 1, eng::LogFile::kFileName, eng::Application::assetsPath().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto cl = game_app::ParseCommandLine(argc, argv, error);
  if (!cl) {
    Complain("%s", error.c_str());
    std::fprintf(stderr, "%s", game_app::UsageText());
    return 2;
  }
  if (!cl->dataDir.empty()) eng::Application::SetPersistentDataPath(cl->dataDir);
  if (cl->help) {
    std::printf("%s", game_app::UsageText());
    PrintFilesHelp();
    return 0;
  }
  if (cl->version) {
    std::printf("%s %s (%s)\n", game_app::kGameName, eng::Application::version().c_str(),
                eng::Application::identifier().c_str());
    return 0;
  }
  eng::Graphics::SetRunPreset(cl->graphics);
  // This run owns its data folder until it ends: a second copy on the same folder stops
  // here instead of writing over the first one's saves.
  auto dataFolder = eng::DataFolder::Claim(eng::Application::persistentDataPath(),
                                           eng::Application::persistentDataPathAnchor(), error);
  if (!dataFolder) {
    const std::string& path = eng::Application::persistentDataPath();
    Complain("cannot use the data folder %s: %s", path.empty() ? "(none)" : path.c_str(), error.c_str());
    return 2;
  }

  // Every line of the run also goes to the data folder's log, for bug reports.
  auto logFile = eng::LogFile::Open(eng::LogFile::FolderIn(eng::Application::persistentDataPath()), error);
  if (!logFile) eng::Debug::LogWarning("no log file for this run: " + error);

  game_app::RegisterAllTypes();
  game_app::ConfigureServices(*cl);
  game_app::NoteControlsFile();
  std::vector<eng::SceneEntry> scenes;
  if (!eng::ReadBuildList(eng::BuildListPath(), scenes, error, &StartScene())) {
    Complain("%s (the game's assets are looked for in %s; GAME_ASSETS_DIR names another folder)",
             error.c_str(), eng::Application::assetsPath().c_str());
    return 1;
  }
  if (!cl->headless) {
    return RunWindowed(*cl, scenes);
  }
  // The picture asked for is drawn offscreen: its context is made while the game starts.
  if (!cl->screenshot.empty()) eng::OffscreenFrame::Shared().Prepare(cl->windowWidth, cl->windowHeight);
  return RunOnHarness(*cl, std::move(scenes), nullptr);
}
