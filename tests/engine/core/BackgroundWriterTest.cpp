/*
 * Runs the background file writer inside an engine harness and checks what ends up on disk. A
 * request pairs a path with a function that makes the text later; a stepped frame, Submit or Flush
 * then moves it on towards the file. Flush also waits and returns whether the writes since the
 * last wait succeeded. The writer is reached through static calls, so its counts are compared with
 * a snapshot and not with zero.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <thread>

#include "engine/core/BackgroundWriter.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {

/// Runs a test's action in its Update.
class Actor : public Component {
 public:
  // Called on each Update while set, so an action meant for one frame has to count frames itself.
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Gives 0 when the path cannot be read. Replacing a file by renaming another over it changes the
// inode, so an equal number shows that no such replacement took place.
ino_t InodeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(BackgroundWriter, TheAsksOfAFrameAreOneWriteOfTheNewestTextAndAnEqualTextIsNotWrittenAgain) {
  Harness h;
  const std::string path = File::Join(h.dataDir(), "record.txt");
  int made = 0;
  auto ask = [&](std::string text) {
    // The text is captured by value because the function runs after ask has returned; made is a
    // reference so the test can count the runs.
    BackgroundWriter::Request(path, [&made, text] {
      ++made;
      return std::optional<std::string>(text);
    });
  };
  auto* actor = GameObject::Create("Saver")->AddComponent<Actor>();
  int frame = 0;
  actor->onUpdate = [&] {
    // Only the first Update asks: three requests for one path, yet made ends at 1 and written
    // rises by 1.
    if (++frame == 1)
      for (const char* text : {"first", "second", "newest"}) ask(text);
  };
  const BackgroundWriter::Counts before = BackgroundWriter::counts();
  h.Step(1);
  EXPECT_EQ(made, 1) << "only the newest ask of the frame makes its text";
  EXPECT_EQ(BackgroundWriter::counts().written, before.written + 1);
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "newest");

  // The same text again: nothing reaches the disk, the file is the one written before.
  const ino_t inode = InodeOf(path);
  ask("newest");
  EXPECT_TRUE(BackgroundWriter::Flush());
  EXPECT_EQ(BackgroundWriter::counts().written, before.written + 1);
  EXPECT_EQ(BackgroundWriter::counts().unchanged, before.unchanged + 1);
  EXPECT_EQ(InodeOf(path), inode);

  // Texts handed over while the writer may still be busy with the last: the newest is the file.
  for (int i = 0; i < 20; ++i) {
    // How many of the 20 texts reach the disk depends on timing, so only the last is checked.
    ask("text " + std::to_string(i));
    BackgroundWriter::Submit();
  }
  EXPECT_TRUE(BackgroundWriter::Flush());
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "text 19");

  // Moved away behind the writer's back: forgotten, an equal text is written again.
  BackgroundWriter::Forget(path);
  ASSERT_TRUE(File::Delete(path));
  ask("text 19");
  EXPECT_TRUE(BackgroundWriter::Flush());
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "text 19");
}

TEST(BackgroundWriter, AFailedWriteIsToldOnTheMainThreadAndKeepsTheOldFile) {
  Harness h;
  const std::string path = File::Join(h.dataDir(), "record.txt");
  ASSERT_TRUE(File::WriteAllTextAtomic(path, "old"));
  const std::string blocked = File::Join(path, "under-a-file");  // a file stands where its folder would
  std::vector<std::string> errors;
  std::thread::id toldOn;
  BackgroundWriter::Request(
      blocked, [] { return std::optional<std::string>("new"); },
      [&](const std::string& error) {
        errors.push_back(error);
        toldOn = std::this_thread::get_id();
      });
  // The error callback has run by the time Flush returns, on the thread that called it, so its
  // references to the test's locals are still valid.
  EXPECT_FALSE(BackgroundWriter::Flush());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());
  EXPECT_EQ(toldOn, std::this_thread::get_id());
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "old");
  EXPECT_TRUE(BackgroundWriter::Flush()) << "nothing failed since the last wait";
}

TEST(BackgroundWriter, ASceneChangeWaitsForWhatTheLastScreenAskedFor) {
  HarnessOptions options;
  // With the harness waiting too, the test could pass even if the scene change did not wait.
  options.waitForWriter = false;  // only the engine's own waits
  Harness h(options);
  const std::string path = File::Join(h.dataDir(), "record.txt");
  RegisterComponent<Actor>("BackgroundWriterTest.Actor");
  h.AddScene("Menu", [&path](Scene& s) {
    GameObject::CreateIn(&s, "Saver")->AddComponent<Actor>()->onUpdate = [&path] {
      BackgroundWriter::Request(path, [] { return std::optional<std::string>("from the menu"); });
      SceneManager::LoadScene("Next");
    };
    return true;
  });
  h.AddScene("Next", [](Scene&) { return true; });
  ASSERT_TRUE(h.LoadScene("Menu"));
  h.Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
  // Read without a Flush, since one here would hide a missing wait.
  EXPECT_EQ(File::ReadAllText(path).value_or(""), "from the menu");
}

}  // namespace
}  // namespace eng::test
