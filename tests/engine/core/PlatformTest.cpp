/*
 * Checks the engine's dealings with the machine it runs on: stored preferences, graphics presets,
 * links, files, the data folder, random numbers and the screen size. Files are written in the
 * harness's own data folder, and PlayerPrefs::Reload plays the part of a second run within one
 * process. Several tests walk a table of inputs and expected results, so a new case is one more
 * row. The test that changes the data path and environment variables puts them back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/Graphics.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {
namespace fs = std::filesystem;

TEST(Platform, PreferencesPersistInTheDataFolder) {
  Harness h;
  PlayerPrefs::SetInt("IsFirsttime", 1);
  // No save call stands between the write and the reload, so setting a value must be enough to
  // keep it. The deletion below is held to the same rule.
  PlayerPrefs::Reload();  // as a new run would
  EXPECT_EQ(PlayerPrefs::GetInt("IsFirsttime", 0), 1);
  EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "prefs.json"));
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 7), 7);
  PlayerPrefs::DeleteKey("IsFirsttime");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("IsFirsttime"));
}

// The graphics preset is the player's preference, kept across runs; a run's own preset
// (the command line) wins for that run only, and a stored value that is no preset is
// auto with one warning, the file left as it is.
TEST(Platform, TheGraphicsPresetIsAPreferenceARunMayOverride) {
  Harness h;
  // Clears any preset given for the run, which would otherwise win over the stored one.
  Graphics::SetRunPreset(std::nullopt);
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Auto) << "a new player starts on auto";
  Graphics::SetPreset(GraphicsPreset::Medium);
  PlayerPrefs::Reload();  // as a new run would
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Medium);
  Graphics::SetRunPreset(GraphicsPreset::Low);
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Low);
  // 2 is the stored number of Medium, still there while the run's Low is in force.
  EXPECT_EQ(PlayerPrefs::GetInt(Graphics::kPreferenceKey), 2) << "the run's preset is not stored";
  Graphics::SetPreset(GraphicsPreset::High);  // the player's choice replaces the run's
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::High);

  PlayerPrefs::SetInt(Graphics::kPreferenceKey, 9);
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Auto);
  // Asked a second time so that the log count below means something: the bad value is met twice
  // but warned about once.
  EXPECT_EQ(Graphics::preset(), GraphicsPreset::Auto);
  EXPECT_EQ(h.LogCount("which is no graphics preset"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Graphics::kPreferenceKey), 9);
  PlayerPrefs::DeleteKey(Graphics::kPreferenceKey);
}

// Auto is low on a software rasteriser and high elsewhere; low goes without edge
// smoothing, filtering along grazing views and effects, and draws fewer shadows.
TEST(Platform, TheAutoPresetIsLowOnASoftwareRasteriser) {
  for (const char* device : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "SwiftShader Device (Subzero)"}) {
    EXPECT_TRUE(Graphics::IsSoftwareRasteriser(device)) << device;
    EXPECT_EQ(Graphics::SettingsFor(GraphicsPreset::Auto, true), Graphics::SettingsFor(GraphicsPreset::Low, true));
  }
  // This name contains "LLVM 15.0.6" just as the llvmpipe one does, so a match on LLVM alone would
  // put a hardware card on the low preset.
  EXPECT_FALSE(Graphics::IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
  EXPECT_EQ(Graphics::SettingsFor(GraphicsPreset::Auto, false).preset, GraphicsPreset::High);
  const GraphicsSettings low = Graphics::SettingsFor(GraphicsPreset::Low, true);
  EXPECT_EQ(low.msaaSamples, 0);
  EXPECT_EQ(low.anisotropy, 1);
  EXPECT_EQ(low.shadows, ShadowQuality::Nearest);
  EXPECT_FALSE(low.effects);
  EXPECT_EQ(Graphics::SettingsFor(GraphicsPreset::High, true).msaaSamples, 4) << "asked for, high is high";
  // Name and Parse must stay inverses for each preset, while an unknown word gives no value rather
  // than falling back to Auto.
  for (GraphicsPreset p : {GraphicsPreset::Auto, GraphicsPreset::Low, GraphicsPreset::Medium, GraphicsPreset::High})
    EXPECT_EQ(Graphics::Parse(Graphics::Name(p)), p);
  EXPECT_EQ(Graphics::Parse("ultra"), std::nullopt);
}

TEST(Platform, OnlyPlainHttpAndHttpsLinksAreOpened) {
  Harness h;  // headless: links are logged, never handed to a program
  struct Case {
    const char* url;
    bool opened;
  };
  // The scheme alone does not decide: the rows with a space and with a newline begin with https
  // and are still refused.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com/terms?x=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
  EXPECT_TRUE(h.LogContains("Refusing to open link 'file:///etc/passwd'"));
}

TEST(Platform, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  Harness h;
  std::string path = File::Join(h.dataDir(), "x.json");
  ASSERT_TRUE(File::WriteAllTextAtomic(path, "old"));
  ASSERT_TRUE(File::WriteAllTextAtomic(path, "new"));
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "new");
  int files = 0;
  // The preferences file is left out of the count whether or not it exists. That leaves x.json
  // alone, so a leftover temporary would make the count 2.
  for (auto& e : fs::directory_iterator(h.dataDir())) files += e.path().filename() != "prefs.json";
  EXPECT_EQ(files, 1);
  std::string error;
  // The path runs through x.json, a regular file, so no folder can exist there. This fails for
  // root too, which a test built on permissions would not.
  EXPECT_FALSE(File::WriteAllTextAtomic(File::Join(path, "under-a-file"), "x", &error));
  EXPECT_FALSE(error.empty());
}

/// Sets or (with null) removes an environment variable for one scope.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old text is copied because the pointer from getenv may no longer hold once the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    // An empty old_ means the variable was not set at all, which is restored by removing it, not
    // by setting it to an empty text.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Platform, DataFolderFollowsTheXdgRulesAndIsAlwaysAbsolute) {
  Harness h;
  // Removed for the whole test, so that the outcome rests on the two variables each row sets.
  EnvOverride game("GAME_DATA_DIR", nullptr);
  const passwd* user = getpwuid(getuid());
  ASSERT_TRUE(user);
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // The last row copies the home folder into a string straight away, since getpwuid returns static
  // storage that a later call may overwrite.
  const Case cases[] = {
      {"/srv/data", "/home/x", "/srv/data/drivinggame"},
      {"relative/data", "/home/x", "/home/x/.local/share/drivinggame"},  // a relative one is ignored
      {nullptr, "/home/x", "/home/x/.local/share/drivinggame"},
      {nullptr, nullptr, std::string(user->pw_dir) + "/.local/share/drivinggame"},  // never the current folder
  };
  for (const Case& c : cases) {
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    // An empty path drops the one in force, so the next query works the folder out from this row's
    // environment.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
  Application::SetPersistentDataPath("relative/folder/");
  EXPECT_EQ(Application::persistentDataPath(), (fs::current_path() / "relative/folder/").string());
  // Back to the harness's folder, since the path set above is relative to wherever the tests were
  // started.
  Application::SetPersistentDataPath(h.dataDir());
}

TEST(Platform, ReadsOnlyRegularFilesUpToTheirCap) {
  Harness h;
  const std::string file = File::Join(h.dataDir(), "a.txt");
  ASSERT_TRUE(File::WriteAllTextAtomic(file, "12345"));
  // Opening a pipe for reading normally blocks until a writer appears, so a read that does not
  // rule it out first would hang the test here.
  const std::string fifo = File::Join(h.dataDir(), "pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    size_t cap;
    ReadFailure failure;
  };
  // The cap is inclusive: the five bytes of "12345" pass with a cap of 5, and with 4 the read
  // fails as too large instead of returning a shortened text.
  const Case cases[] = {
      {file, 5, ReadFailure::None},
      {file, 4, ReadFailure::TooLarge},
      {h.dataDir(), 100, ReadFailure::Directory},
      {fifo, 100, ReadFailure::NotRegular},  // returns at once, with no writer
      {"/dev/zero", 100, ReadFailure::NotRegular},
      {File::Join(h.dataDir(), "missing"), 100, ReadFailure::Missing},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that leaves it untouched fails the row, even one
    // that should succeed.
    ReadFailure failure = ReadFailure::IoError;
    std::string error;
    auto text = File::ReadAllText(c.path, &error, c.cap, &failure);
    EXPECT_EQ(failure, c.failure) << c.path;
    EXPECT_EQ(text.has_value(), c.failure == ReadFailure::None) << c.path << ": " << error;
  }
}

TEST(Platform, SeededRandomRepeatsAndStaysInRange) {
  Harness h;
  Random::InitState(42);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 3));
  EXPECT_EQ(a, b);
  // The upper bound is exclusive, so Range(0, 3) gives 0, 1 or 2. When both bounds are equal, as
  // with 5 and 5 below, that number comes back.
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 3);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Platform, PortraitSwapsTheScreenSides) {
  Harness h;
  EXPECT_EQ(Screen::width(), 1280);
  // The harness starts at 1280 wide, and portrait exchanges the sides, giving 720 by 1280.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
}

}  // namespace
}  // namespace eng::test
