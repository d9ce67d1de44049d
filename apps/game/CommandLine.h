// The game's command-line flags.
#pragma once

#include <optional>
#include <string>

namespace game_app {

struct CommandLine {
  bool headless = false;
  std::string scene;
  std::string dataDir;
  bool android = false;
  std::optional<unsigned> seed;
  std::string script;
  std::string screenshot;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool noAds = false;
  bool noAnalytics = false;
  bool help = false;
  bool version = false;
};

/// Parses argv; on a bad flag returns nullopt with a message in `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace game_app
