// The best result of each driving level (stars earned and fastest finishing time), kept in
// "LevelStars.json" beside the save file (read once per run, written in the background). The
// progress record and its hash never see it, so an old save stays valid and a lost or broken
// stars file costs no progress.
#pragma once

#include <string>

namespace game {

struct LevelBest {
  /// 0 (never finished) to 3.
  int stars = 0;
  /// Fastest finish in seconds of game time; 0 while the level was never finished.
  float bestTime = 0;
};

class LevelBests {
 public:
  static constexpr const char* kFileName = "LevelStars.json";
  /// Full path of the file in the data folder.
  static std::string Path();
  /// The best result of level `level` (1-based) of `mode`; nothing finished yet reads as 0 stars.
  static LevelBest Get(int mode, int level);
  /// Keeps the better of the kept result and this finish (more stars, a shorter time) and has
  /// the background writer write the file at the end of the frame. Returns the result now
  /// kept. A file that cannot be read as results is set aside as "LevelStars.json.corrupt"
  /// (with a warning) and started anew.
  static LevelBest Record(int mode, int level, int stars, float seconds);
  /// Forgets the results read in this run: the next look reads the file again, as a new
  /// launch of the app would.
  static void ResetForNewRun();
};

}  // namespace game
