// The game's command-line flags.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Graphics.h"

namespace game_app {

/// The game's name, as players see it (window title, menu entry, --version).
inline constexpr const char* kGameName = "Drive & Park";
/// The installed executable's name.
inline constexpr const char* kProgramName = "drive-and-park";
/// Bounds of each side of --window.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;
/// Largest --key-jitter, in seconds (the script runner's own limit).
inline constexpr float kMaxKeyJitter = 2.0f;

struct CommandLine {
  bool headless = false;
  std::string scene;
  /// --level: the level a scene chosen with --scene plays (GameManager.CurrentLevel).
  std::optional<int> level;
  /// --mode: the mode (SaveData.ModesNum, 1 to 7) a scene chosen with --scene plays.
  std::optional<int> mode;
  /// --vehicle: the road vehicle (catalogue name) a scene chosen with --scene drives, as the
  /// vehicle selection leaves it in GameManager.SelectedVehicle.
  std::optional<std::string> vehicle;
  std::string dataDir;
  bool android = false;
  std::optional<unsigned> seed;
  std::string script;
  /// --key-jitter: seconds by which the script's key presses and releases may each move,
  /// drawn from the seed.
  float keyJitter = 0;
  std::string screenshot;
  /// --audio-out: the run's sound mixed into this WAV file instead of a sound device.
  std::string audioOut;
  int windowWidth = 1280;
  int windowHeight = 720;
  /// --window was given: it wins over the player's stored window size for this run.
  bool windowGiven = false;
  bool fullscreen = false;
  /// --graphics: the quality preset of this run (the player's stored one otherwise).
  std::optional<eng::GraphicsPreset> graphics;
  bool noAds = false;
  bool noAnalytics = false;
  bool help = false;
  bool version = false;
};

/// Parses argv; on a bad flag returns nullopt with a message in `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace game_app
