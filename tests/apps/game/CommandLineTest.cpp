// The game binary on bad command lines and data folders: one clear message and the exit
// status, nothing written where it should not be.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/DataFolder.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace game::test {
namespace {
namespace fs = std::filesystem;

struct Outcome {
  // A run that could not be started or was ended by a signal keeps -1 as well, so it matches none
  // of the statuses the tests expect.
  int status = -1;  // exit status, or -1 when it had to be stopped
  std::string output;  // stdout and stderr
};

/// Runs the game with `args` in `cwd`, with `env` changes ("NAME=value", or "NAME" to
/// remove); stopped after 60 s.
Outcome RunGame(const std::vector<std::string>& args, const std::string& cwd, const std::vector<std::string>& env = {}) {
  // The changes are made to a copy, so this process and later runs keep their own environment.
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.push_back(*e);
  for (const std::string& change : env) {
    // For a bare "NAME" find returns npos and substr gives the whole text, so both forms yield the
    // name.
    std::string name = change.substr(0, change.find('='));
    // The "=" belongs to the comparison: removing HOME must not take a variable such as HOMEPAGE
    // with it. The old entry goes even when a new value follows, as a name listed twice would be
    // ambiguous.
    std::erase_if(envText, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
    if (change.find('=') != std::string::npos) envText.push_back(change);
  }
  std::vector<char*> envp;
  // The pointers are taken only once envText is complete; a later push_back could move the strings
  // and leave them dangling. The same holds for argText below.
  for (auto& v : envText) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = {GAME_BINARY};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A file rather than a pipe: the loop below only waits, and a game that filled an unread pipe
  // would block until the time limit.
  const std::string outPath = cwd + "/.output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added. From here on relative paths in the
  // arguments mean `cwd`, and a relative program path would be looked up there too.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Stderr becomes a copy of the stdout opened just before, so both share one file position and
  // their text stays in the order written.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  Outcome o;
  if (posix_spawn(&pid, GAME_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) return o;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With WNOHANG the call returns 0 while the child still runs, which lets the loop check the
  // clock every 10 ms.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      // The killed child still has to be collected, or it would remain as a zombie while the tests
      // go on.
      waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // WEXITSTATUS means something only after a normal exit; a crash therefore leaves -1 and the
  // output collected so far.
  if (status != -1 && WIFEXITED(status)) o.status = WEXITSTATUS(status);
  std::ifstream in(outPath);
  std::ostringstream ss;
  ss << in.rdbuf();
  o.output = ss.str();
  // Removed after reading, so a test that looks into its folder sees only what the game left
  // there.
  fs::remove(outPath);
  return o;
}

class GameBinary : public ::testing::Test {
 protected:
  GameBinary() {
    std::random_device rd;
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folder.
    dir = (fs::temp_directory_path() / ("game-cli-" + std::to_string(rd()) + std::to_string(rd()))).string();
    fs::create_directories(dir);
  }
  ~GameBinary() override {
    std::error_code ec;
    // Gives the owner full rights on the folder first, since removal needs them. Both calls take
    // an error_code because a destructor must not throw.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a game
  // starts.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  std::string dir;
};

TEST_F(GameBinary, AnUnusableDataFolderIsOneClearMessageAndExitTwo) {
  Write("a-file", "not a folder");
  Write("ok.script", "frames 1\n");
  // In env a bare name removes the variable, so the settings of the machine running the tests
  // cannot decide a case.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string message;
  };
  const Case cases[] = {
      {"a regular file", {"--data-dir", dir + "/a-file"}, {}, dir + "/a-file: it is not a folder"},
      {"a folder that cannot be made", {"--data-dir", "/proc/nope/save"}, {}, "/proc/nope/save: it cannot be made"},
      {"a default folder under a missing home",
       {},
       {"GAME_DATA_DIR", "XDG_DATA_HOME", "HOME=" + dir + "/no-home"},
       "the home folder " + dir + "/no-home does not exist"},
      {"a relative XDG_DATA_HOME is ignored",
       {},
       {"GAME_DATA_DIR", "XDG_DATA_HOME=relative/data", "HOME=" + dir + "/no-home"},
       "the home folder " + dir + "/no-home does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script is valid and one frame long; the data folder is the only thing that can stop
    // these runs.
    std::vector<std::string> args = {"--headless", "--script", dir + "/ok.script"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = RunGame(args, dir, c.env);
    // Through these tests 2 stands for a start refused over its options or data folder, and 1 for
    // a script that failed or a window that could not open.
    EXPECT_EQ(o.status, 2) << o.output;
    // rfind with position 0 matches only at the very start, so nothing may be printed before the
    // message.
    EXPECT_EQ(o.output.rfind("drive-and-park: cannot use the data folder ", 0), 0u) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    // The C++ runtime prints this word when an exception is caught by nobody.
    EXPECT_EQ(o.output.find("terminate"), std::string::npos) << o.output;
  }
  // The refused runs must leave no trace: the file keeps its text and neither folder named in the
  // cases comes into being.
  std::ifstream in(dir + "/a-file");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not a folder");
  EXPECT_FALSE(fs::exists(dir + "/no-home"));
  EXPECT_FALSE(fs::exists(dir + "/relative"));
}

TEST_F(GameBinary, ARelativeDataFolderIsLoggedWithItsFullPath) {
  Write("ok.script", "frames 1\n");
  // "data" is relative to the folder the child is started in, so the log line is expected to carry
  // `dir` in front of it.
  Outcome o = RunGame({"--headless", "--scene", "ParkingJamMode", "--data-dir", "data", "--script", "ok.script"}, dir);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("New Game Creation Successful --> " + dir + "/data/SavedGame.json"), std::string::npos)
      << o.output;
  EXPECT_TRUE(fs::exists(dir + "/data/SavedGame.json"));
}

TEST_F(GameBinary, ScriptsThatCannotBeReadOrCheckNothingFail) {
  fs::create_directory(dir + "/a-folder");
  Write("empty.script", "");
  // A comment and a blank line: the file has content but still no step to run.
  Write("comments.script", "# nothing to do\n\n");
  // Reads as a proper number, so it is the limit on waiting that has to reject it, not the parser.
  Write("long-wait.script", "wait 1e30\n");
  struct Case {
    std::string script, message;
  };
  // /dev/zero never ends, so it has to be turned down by its file type before anything is read.
  const Case cases[] = {
      {dir + "/a-folder", "cannot read script " + dir + "/a-folder: it is a directory"},
      {"/dev/zero", "cannot read script /dev/zero: it is not a regular file"},
      {dir + "/empty.script", "the script holds no step"},
      {dir + "/comments.script", "the script holds no step"},
      {dir + "/long-wait.script", "is longer than 3600 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Outcome o = RunGame({"--headless", "--data-dir", dir + "/data", "--script", c.script}, dir);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find("script failed: "), std::string::npos) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    // The empty scripts matter most here: a script that checks nothing must not count as passed.
    EXPECT_EQ(o.output.find("script passed"), std::string::npos) << o.output;
  }
}

TEST_F(GameBinary, ASecondCopyOnTheSameDataFolderStopsWithoutWriting) {
  Write("ok.script", "frames 1\n");
  std::string error;
  // This process stands for the first running copy.
  auto owner = eng::DataFolder::Claim(dir + "/data", "", error);
  ASSERT_TRUE(owner) << error;
  const std::vector<std::string> args = {"--headless", "--scene", "ParkingJamMode", "--data-dir", dir + "/data",
                                        "--script", dir + "/ok.script"};
  Outcome o = RunGame(args, dir);
  EXPECT_EQ(o.status, 2) << o.output;
  EXPECT_NE(o.output.find("cannot use the data folder " + dir + "/data: another running copy of the game is using it"),
            std::string::npos)
      << o.output;
  // The claim made above created no save, so a save here could only come from the refused copy.
  EXPECT_FALSE(fs::exists(dir + "/data/SavedGame.json"));
  // Gives the folder free. The same arguments then succeed, which shows that the claim alone
  // caused the refusal.
  owner.reset();
  o = RunGame(args, dir);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_TRUE(fs::exists(dir + "/data/SavedGame.json"));
}

TEST_F(GameBinary, WithoutADisplayTheWindowedGameSaysSoInsteadOfRunningUnseen) {
  // The first case has no display named at all; the second names one, so the failure comes only on
  // connecting. SDL_VIDEODRIVER is removed in both, as it could select a driver that needs no
  // display.
  const std::vector<std::vector<std::string>> envs = {
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
      {"DISPLAY=:97", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},  // no server behind it
  };
  for (const auto& env : envs) {
    Outcome o = RunGame({"--data-dir", dir + "/data"}, dir, env);
    EXPECT_EQ(o.status, 1) << o.output;
    // The reason inside the brackets depends on the system, so only the text on either side of it
    // is checked.
    EXPECT_NE(o.output.find("cannot open a window ("), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("); use --headless"), std::string::npos) << o.output;
  }
}

TEST_F(GameBinary, WindowSizesOutsideTheLimitsNameTheLimits) {
  // 100 is below the lower limit of 160 on both sides.
  Outcome o = RunGame({"--headless", "--window", "100x100"}, dir);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("each side from 160 to 16384"), std::string::npos) << o.output;
}

TEST_F(GameBinary, AGraphicsPresetOutsideTheListNamesTheList) {
  Outcome o = RunGame({"--headless", "--graphics", "ultra"}, dir);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("--graphics takes auto, low, medium or high, not 'ultra'"), std::string::npos) << o.output;
}

TEST_F(GameBinary, KeyJitterTakesSecondsUpToItsLimitAndOnlyWithAScript) {
  // The key is held for 0.5 s, well over the 0.15 s of jitter used in the run at the end.
  Write("keys.script", "frames 2\nhold Up\nwait 0.5\nrelease Up\nexpect scene Consent\n");
  const std::string script = dir + "/keys.script";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // One value that is no number, one just below 0, one above 2, and a good value without the
  // script it needs. The full wording is checked once; the next two look only for the value quoted
  // back.
  const Case cases[] = {
      {{"--key-jitter", "soon", "--script", script}, "--key-jitter takes seconds from 0 to 2 (for example 0.15), not 'soon'"},
      {{"--key-jitter", "-0.1", "--script", script}, "not '-0.1'"},
      {{"--key-jitter", "2.5", "--script", script}, "not '2.5'"},
      {{"--key-jitter", "0.15"}, "--key-jitter needs --script"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir + "/data"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome o = RunGame(args, dir);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
  }
  // The good run: a value inside the range together with a script, and a fixed seed so that the
  // jitter can be repeated.
  Outcome o = RunGame({"--headless", "--data-dir", dir + "/data", "--seed", "3", "--key-jitter", "0.15", "--script", script}, dir);
  EXPECT_EQ(o.status, 0) << o.output;
}

TEST_F(GameBinary, ALevelStartedByItsSceneGetsTheServicesOfAFullRun) {
  {
    // The inner block closes the stream, and so writes the script out, before the game reads it.
    std::ofstream script(dir + "/level.script");
    script << "frames 1\nexpect value GameManager.CurrentLevel 2\nexpect active @Levels/Vehicles02\n"
              "expect log \"Show Banner Called ----------> Sequence ID : 0 | Scene : Gameplay\"\nframes 2\n";
  }
  Outcome o = RunGame({"--headless", "--scene", "GamePlay", "--mode", "6", "--level", "2", "--data-dir", "data", "--script",
                       "level.script"}, dir);
  EXPECT_EQ(o.status, 0) << o.output;
  std::ifstream in(dir + "/data/analytics.jsonl");
  std::stringstream events;
  events << in.rdbuf();
  // The event counts one lower than the command line: --level 2 is expected as level_1.
  EXPECT_NE(events.str().find("\"name\":\"mode6_level_1started\""), std::string::npos) << events.str();

  // "0" is a number below the first level and "two" is no number; both get the same message.
  for (const char* bad : {"0", "two"}) {
    Outcome b = RunGame({"--headless", "--scene", "GamePlay", "--level", bad}, dir);
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.output.find("--level takes a level number from 1 on"), std::string::npos) << b.output;
  }
  // 8 is the first number past the last mode.
  Outcome mode = RunGame({"--headless", "--scene", "GamePlay", "--mode", "8"}, dir);
  EXPECT_EQ(mode.status, 2);
  EXPECT_NE(mode.output.find("--mode takes a mode number from 1 to 7, not '8'"), std::string::npos) << mode.output;
  // Mode 4 and level 2 are both within range; it is the scene that does not go with the mode.
  Outcome elsewhere = RunGame({"--headless", "--scene", "GamePlay", "--mode", "4", "--level", "2"}, dir);
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_NE(elsewhere.output.find("mode 4 is played in the scene 'ParkingMode', not 'GamePlay'"), std::string::npos)
      << elsewhere.output;
  Outcome alone = RunGame({"--headless", "--level", "3"}, dir);
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.output.find("--level needs --scene"), std::string::npos) << alone.output;
}

TEST_F(GameBinary, AudioOutWritesTheRunsSoundTheSameEveryTime) {
  {
    std::ofstream script(dir + "/drive.script");
    // The length is counted in frames: 1, then 1.5 s x 60 = 90, then 29, which makes the 120 used
    // in the size check below.
    script << "frames 1\nhold Up\nwait 1.5\nrelease Up\nframes 29\nexpect active @Levels/Vehicles01\n";
  }
  auto run = [&](const std::string& wav) {
    // Both runs start without a save, since progress kept from the first could change what the
    // second plays.
    fs::remove_all(dir + "/data");
    return RunGame({"--headless", "--scene", "GamePlay", "--level", "1", "--data-dir", "data", "--script", "drive.script",
                    "--audio-out", wav}, dir);
  };
  auto bytes = [&](const std::string& wav) {
    std::ifstream in(dir + "/" + wav, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Outcome a = run("a.wav");
  ASSERT_EQ(a.status, 0) << a.output;
  Outcome b = run("b.wav");
  ASSERT_EQ(b.status, 0) << b.output;
  // One frame is 48000 / 60 = 800 samples, times 2 channels and 2 bytes; the whole file comes to
  // 44 + 384000 = 384044 bytes.
  const std::string first = bytes("a.wav");
  // 16-bit stereo at 48 kHz: 3200 bytes for each of the script's 120 frames of 1/60 s,
  // after the 44 of the header.
  EXPECT_EQ(first.size(), 44u + 3200u * 120u);
  // Compared inside EXPECT_TRUE so that a difference does not print both files into the test log.
  EXPECT_TRUE(first == bytes("b.wav")) << "the same script makes the same file";
  // Silence in 16-bit samples is all zero bytes, so one other byte after the header proves there
  // is sound.
  EXPECT_NE(first.find_first_not_of('\0', 44), std::string::npos) << "the engine and the music are in it";

  Outcome bad = RunGame({"--headless", "--scene", "GamePlay", "--data-dir", "data", "--audio-out", "no/such/dir/x.wav"}, dir);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--audio-out: cannot write no/such/dir/x.wav"), std::string::npos) << bad.output;
  // The option stands last, so there is no argument left to serve as its value.
  Outcome none = RunGame({"--headless", "--audio-out"}, dir);
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.output.find("--audio-out needs a value"), std::string::npos) << none.output;
}

TEST_F(GameBinary, AVehicleGivenWithTheSceneIsTheCarDriven) {
  {
    std::ofstream script(dir + "/taxi.script");
    // The selected name alone could be right while another car is driven, so the vehicle object in
    // the level is checked too.
    script << "frames 2\nexpect value GameManager.SelectedVehicle \"Taxi\"\nexpect active @Levels/Vehicles01/Taxi(Clone)\n";
  }
  Outcome o = RunGame({"--headless", "--scene", "GamePlay", "--level", "1", "--vehicle", "Taxi", "--data-dir", "data",
                       "--script", "taxi.script"}, dir);
  EXPECT_EQ(o.status, 0) << o.output;
  Outcome alone = RunGame({"--headless", "--vehicle", "Taxi"}, dir);
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.output.find("--vehicle needs --scene"), std::string::npos) << alone.output;
}

std::string ReadFile(const std::string& path) {
  // A file that is missing gives an empty string here and no error; callers have to check the size
  // before they read bytes.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(GameBinary, AFailingScriptStillLeavesThePictureOfTheFrameItStoppedOn) {
  // Both scripts play the same 30 frames; one then fails a check. The failed run's picture
  // must be that same frame, at the window's size, and the failure keeps its message and
  // exit status.
  Write("passes.script", "frames 30\n");
  Write("fails.script", "frames 30\nexpect active @NoSuchObject\n");
  const std::vector<std::string> common = {"--headless", "--window", "320x180", "--scene", "MainMenu"};
  // Each run gets a data folder of its own, so a save from one cannot change the picture of the
  // next.
  auto run = [&](const std::string& script, const std::string& shot, const std::string& data) {
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--data-dir", data, "--script", script, "--screenshot", shot});
    return RunGame(args, dir);
  };
  Outcome passed = run("passes.script", "passed.png", "data-a");
  ASSERT_EQ(passed.status, 0) << passed.output;
  Outcome failed = run("fails.script", "failed.png", "data-b");
  EXPECT_EQ(failed.status, 1) << failed.output;
  EXPECT_NE(failed.output.find("script failed: "), std::string::npos) << failed.output;
  // The 2 is the line of the failing step in the script, after "frames 30".
  EXPECT_NE(failed.output.find("fails.script:2: no object 'NoSuchObject'"), std::string::npos) << failed.output;
  EXPECT_NE(failed.output.find("screenshot: failed.png"), std::string::npos) << failed.output;

  const std::string png = ReadFile(dir + "/failed.png");
  // The checks below read up to byte 23: an 8-byte signature, 8 bytes of chunk length and type,
  // then width at 16 and height at 20.
  ASSERT_GT(png.size(), 24u) << "no picture was written";
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the highest byte first: 0, 0, 1, 64 is 256 + 64 = 320. The casts keep
  // bytes from 128 up from turning negative.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 320);
  EXPECT_EQ(be32(20), 180);
  EXPECT_TRUE(png == ReadFile(dir + "/passed.png")) << "the failed run's picture is not the frame it stopped on";

  // A picture that cannot be written is reported too, and the status stays that of the script.
  Outcome unwritable = run("fails.script", "passes.script/x.png", "data-c");
  // passes.script is a regular file, so no picture can be created beneath it.
  EXPECT_EQ(unwritable.status, 1) << unwritable.output;
  EXPECT_NE(unwritable.output.find("script failed: "), std::string::npos) << unwritable.output;
  EXPECT_NE(unwritable.output.find("screenshot failed: "), std::string::npos) << unwritable.output;
}

TEST_F(GameBinary, VersionNamesTheGame) {
  Outcome o = RunGame({"--version"}, dir);
  EXPECT_EQ(o.status, 0);
  // Only the name at the start is fixed; what follows may change from version to version.
  EXPECT_EQ(o.output.rfind("Drive & Park ", 0), 0u) << o.output;
}

}  // namespace
}  // namespace game::test
