// The Scenes values are the build indices of the scenes of their names.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/BuildList.h"
#include "engine/core/File.h"
#include "game/core/SceneChange.h"
#include "game/core/Scenes.h"

namespace game::test {
namespace {

// Checks the enum value, its name and the build list against one another. Moving a scene in the
// list or a value in the enum alone would make a change open the wrong screen.
TEST(Scenes, EachValueIsTheBuildIndexOfTheSceneOfItsName) {
  const struct {
    Scenes value;
    const char* name;
    int index;
  } expected[] = {{Scenes::SplashScreen, "SplashScreen", 0}, {Scenes::MainMenu, "MainMenu", 1},
                  {Scenes::LevelSelection, "LevelSelection", 2}, {Scenes::PlayerSelection, "PlayerSelection", 3},
                  {Scenes::GamePlay, "GamePlay", 4}, {Scenes::ParkingMode, "ParkingMode", 5}};
  std::vector<eng::SceneEntry> list;
  std::string error;
  ASSERT_TRUE(eng::ReadBuildList(eng::BuildListPath(), list, error)) << error;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(static_cast<int>(e.value), e.index);
    EXPECT_EQ(ScenesName(e.value), e.name);
    // Guards the list accesses below when the list is shorter than the enum.
    ASSERT_LT(e.index, static_cast<int>(list.size()));
    EXPECT_EQ(list[e.index].name, e.name);
    // A screen not written yet keeps its index with a stand-in file.
    std::string file = eng::File::Join(eng::File::Join(eng::Application::assetsPath(), "scenes"), list[e.index].file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}

// The opposite direction: a scene added to the build list without an enum value passes the test
// above, which walks its own six names, but fails here.
TEST(Scenes, EverySceneOfTheBuildListHasTheValueOfItsIndex) {
  std::vector<eng::SceneEntry> list;
  std::string error;
  ASSERT_TRUE(eng::ReadBuildList(eng::BuildListPath(), list, error)) << error;
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].name);
    std::optional<Scenes> value = SceneNamed(list[i].name);
    // Stops before the optional is read, since a name without a value gives an empty one.
    ASSERT_TRUE(value);
    EXPECT_EQ(static_cast<int>(*value), static_cast<int>(i));
  }
  // An unknown name must give no value, rather than fall back to some scene.
  EXPECT_FALSE(SceneNamed("Nowhere"));
}

}  // namespace
}  // namespace game::test
