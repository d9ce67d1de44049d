// A harness with the media layer and a scratch assets folder for scene files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace eng::test {

struct MediaRegistered {
  MediaRegistered() { RegisterEngineTypes(); }
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldAssets_ = Application::assetsPath();
    dir_ = std::filesystem::path(h.dataDir()) / "assets";
    std::filesystem::create_directories(dir_ / "scenes");
    Application::SetAssetsPath(dir_.string());
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets_); }

  /// Writes and loads a scene file; false with the logged error on failure.
  bool LoadSceneText(const std::string& name, const std::string& json) {
    std::ofstream(dir_ / "scenes" / (name + ".json")) << json;
    h.AddSceneFile(name, name + ".json");
    return h.LoadScene(name);
  }
  std::string LastLog() const { return h.log().empty() ? "" : h.log().back().text; }

  MediaRegistered registered_;
  Harness h;

 private:
  std::string oldAssets_;
  std::filesystem::path dir_;
};

}  // namespace eng::test
