#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/File.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {
namespace fs = std::filesystem;

TEST(Platform, PreferencesPersistInTheDataFolder) {
  Harness h;
  PlayerPrefs::SetInt("IsFirsttime", 1);
  PlayerPrefs::Reload();  // as a new run would
  EXPECT_EQ(PlayerPrefs::GetInt("IsFirsttime", 0), 1);
  EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "prefs.json"));
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 7), 7);
  PlayerPrefs::DeleteKey("IsFirsttime");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("IsFirsttime"));
}

TEST(Platform, OnlyPlainHttpAndHttpsLinksAreOpened) {
  Harness h;  // headless: links are logged, never handed to a program
  struct Case {
    const char* url;
    bool opened;
  };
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
  for (auto& e : fs::directory_iterator(h.dataDir())) files += e.path().filename() != "prefs.json";
  EXPECT_EQ(files, 1);
  std::string error;
  EXPECT_FALSE(File::WriteAllTextAtomic(File::Join(path, "under-a-file"), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Platform, SeededRandomRepeatsAndStaysInRange) {
  Harness h;
  Random::InitState(42);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 3));
  EXPECT_EQ(a, b);
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 3);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Platform, PortraitSwapsTheScreenSides) {
  Harness h;
  EXPECT_EQ(Screen::width(), 1280);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
}

}  // namespace
}  // namespace eng::test
