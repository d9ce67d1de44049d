// Launch to the main menu's first offscreen frame, as `drive-and-park --headless --scene
// MainMenu --screenshot FILE` starts: a new process (this program again) begins making the
// offscreen context on another thread (as the game does when a picture is asked for), claims a fresh data folder, registers
// the layers, sets up the services, reads the build list, runs the start-up step, loads the
// main menu, steps its first frame and draws it offscreen at 1280x720 with the game's
// graphics settings, waiting for the drawing to end. The time runs from just before the
// process is started to the end of that frame, on the machine's monotonic clock.
//
//   startup_to_menu_ms  the median of the launches, goal <= 150 ms
//
// The child also reports how the time splits, printed for the median launch.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/game/CommandLine.h"
#include "apps/game/GameSetup.h"
#include "bench/common/Ratio.h"
#include "engine/core/Application.h"
#include "engine/core/BuildList.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshots.h"
#include "engine/testing/Harness.h"

extern char** environ;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

/// The launched game: prints "phases NAME=MS ..." (monotonic milliseconds at each phase's end).
int Child(const std::string& dir, bool early) {
  std::string line = "phases main=" + std::to_string(NowMs());
  auto mark = [&](const char* name) { line += std::string(" ") + name + "=" + std::to_string(NowMs()); };
  std::string error;
  if (early) eng::OffscreenFrame::Shared().Prepare(kWidth, kHeight);
  eng::Application::SetPersistentDataPath(dir);
  auto folder = eng::DataFolder::Claim(eng::Application::persistentDataPath(),
                                       eng::Application::persistentDataPathAnchor(), error);
  if (!folder) {
    std::fprintf(stderr, "data folder: %s\n", error.c_str());
    return 1;
  }
  game_app::RegisterAllTypes();
  game_app::CommandLine cl;
  cl.headless = true;
  cl.scene = "MainMenu";
  game_app::ConfigureServices(cl);
  std::vector<eng::SceneEntry> scenes;
  if (!eng::ReadBuildList(eng::BuildListPath(), scenes, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  mark("setup");
  eng::HarnessOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.dataDir = eng::Application::persistentDataPath();
  options.scenes = std::move(scenes);
  eng::Harness harness(options);
  game_app::PrepareDirectStart(cl);
  mark("startup_step");
  if (!harness.LoadScene("MainMenu")) {
    std::fprintf(stderr, "the main menu did not load\n");
    return 1;
  }
  harness.Step(1);
  mark("menu_frame");
  if (!eng::OffscreenFrame::Shared().DrawScene(kWidth, kHeight, error)) {
    std::fprintf(stderr, "drawing failed: %s\n", error.c_str());
    return 1;
  }
  mark("drawn");
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::_Exit(0);  // the launch is measured; tearing down is not part of it
}

struct Launch {
  bool ok = false;
  double total = 0;  // ms from before the spawn to the end of the first frame
  std::string split;
};

Launch LaunchOnce(const char* self, bool early) {
  Launch l;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return l;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string dirText = dir.string();
  char* argv[] = {const_cast<char*>(self), const_cast<char*>(early ? "--child" : "--child-late"),
                  const_cast<char*>(dirText.c_str()), nullptr};
  pid_t pid = 0;
  const double start = NowMs();
  const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  std::filesystem::remove_all(dir);
  const size_t at = out.find("phases ");
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return l;
  // "phases main=T setup=T ...": each phase's share, from the spawn on.
  double previous = start;
  std::string rest = out.substr(at + 7);
  while (!rest.empty()) {
    const size_t eq = rest.find('='), end = rest.find_first_of(" \n");
    if (eq == std::string::npos) break;
    const double t = std::atof(rest.substr(eq + 1, end - eq - 1).c_str());
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %.1f", l.split.empty() ? "" : ", ", rest.substr(0, eq).c_str(),
                  t - previous);
    l.split += part;
    previous = t;
    if (end == std::string::npos || rest[end] == '\n') break;
    rest = rest.substr(end + 1);
  }
  l.total = previous - start;
  l.ok = true;
  return l;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "--child-late") == 0) return Child(argv[2], false);
  // The game's way (the offscreen context begun at launch) and, for comparison, the
  // context made only when the first frame is drawn; alternating launches.
  constexpr int kLaunches = 9;
  std::vector<Launch> early, late;
  LaunchOnce("/proc/self/exe", true);  // the files and the driver in the page cache, as for a player's second start
  for (int i = 0; i < kLaunches; ++i) {
    for (bool e : {i % 2 == 0, i % 2 != 0}) {
      Launch l = LaunchOnce("/proc/self/exe", e);
      if (!l.ok) {
        std::fprintf(stderr, "bench_startup: the launched game did not reach its first frame\n");
        return 1;
      }
      (e ? early : late).push_back(l);
    }
  }
  auto byTotal = [](const Launch& a, const Launch& b) { return a.total < b.total; };
  std::sort(early.begin(), early.end(), byTotal);
  std::sort(late.begin(), late.end(), byTotal);
  const Launch& median = early[early.size() / 2];
  std::printf("median launch, ms per phase: %s (fastest %.1f, slowest %.1f)\n", median.split.c_str(),
              early.front().total, early.back().total);
  std::printf("info startup_to_menu_ms_context_made_at_first_frame %.1f (%s)\n", late[late.size() / 2].total,
              late[late.size() / 2].split.c_str());
  bench::PrintRatio("startup_to_menu_ms", median.total, "<=", 150);
  return 0;
}
