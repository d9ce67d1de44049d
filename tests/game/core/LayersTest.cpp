// The game's folders stand on each other in one direction: the services know nothing of
// the game, the core stands on the services, and the menus, the missions and the parking
// jam stand side by side on both, none including another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/Application.h"

namespace game::test {
namespace {

TEST(Layers, NoIncludeInsideTheGameRunsBackUpOrAcross) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"services", {"services"}},
      {"core", {"core", "services"}},
      {"menus", {"menus", "core", "services"}},
      {"missions", {"missions", "core", "services"}},
      {"parkingjam", {"parkingjam", "core", "services"}},
  };
  const std::filesystem::path game = std::filesystem::path(eng::Application::assetsPath()).parent_path() / "game";
  ASSERT_TRUE(std::filesystem::is_directory(game)) << game;
  const std::regex include(R"(^\s*#\s*include\s*"game/([a-z]+)/)");
  int files = 0;
  for (const auto& [folder, may] : allowed) {
    ASSERT_TRUE(std::filesystem::is_directory(game / folder)) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game / folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      int n = 0;
      ++files;
      while (std::getline(in, line)) {
        ++n;
        std::smatch m;
        if (std::regex_search(line, m, include) && !may.contains(m[1].str()))
          ADD_FAILURE() << entry.path().string() << ":" << n << " includes game/" << m[1].str()
                        << ", which game/" << folder << " does not stand on";
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace game::test
