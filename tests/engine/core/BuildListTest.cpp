// Reading the build list: the scenes in build order, or a clear error for a broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/BuildList.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

TEST(BuildList, ReadsTheScenesInOrderAndRefusesBrokenLists) {
  // The harness comes first because the list file lives in its data folder.
  Harness h;  // a scratch data folder
  const std::string path = (std::filesystem::path(h.dataDir()) / "buildlist.json").string();
  // Each call overwrites the same file. The unnamed stream closes at the end of its statement, so
  // the text is on disk before ReadBuildList opens it.
  auto read = [&](const std::string& text, std::vector<SceneEntry>& out, std::string& error) {
    std::ofstream(path) << text;
    return ReadBuildList(path, out, error);
  };
  std::vector<SceneEntry> list;
  std::string error;
  std::string start;
  // "Level" has no "file", so its entry must fall back to the name plus ".json".
  std::ofstream(path) << R"({"scenes": [{"name": "Menu", "file": "Stand-in.json"}, {"name": "Level"}],
                            "start": "Level"})";
  ASSERT_TRUE(ReadBuildList(path, list, error, &start)) << error;
  EXPECT_EQ(start, "Level");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].file, "Stand-in.json");
  EXPECT_EQ(list[1].file, "Level.json");

  const struct {
    const char* text;
    const char* reason;
  } bad[] = {
      {R"({"scenes": []})", "the build list is empty"},
      {R"({"scenes": [{"file": "A.json"}]})", "each scene needs a \"name\""},
      {R"({"scenes": [{"name": "A"}, {"name": "A"}]})", "scene 'A' is listed twice"},
      {R"({"scenes": [{"name": "A", "file": 3}]})", "the \"file\" of scene 'A' must be text"},
      {R"([1, 2])", "needs a \"scenes\" list"},
      {R"({"scenes": [{"name": "A"}], "start": "B"})", "the start scene 'B' is not in the list"},
      {R"({"scenes": [)", "parse error"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    // A fresh copy of the two good entries goes in for each bad text, so a reader that cleared or
    // filled the output before failing would change the count.
    std::vector<SceneEntry> kept = list;
    EXPECT_FALSE(read(b.text, kept, error));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file's path.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
    EXPECT_EQ(kept.size(), 2u) << "a broken list changes nothing";
  }
}

}  // namespace
}  // namespace eng::test
