// A driving-mission scene on the headless harness, built from scene text: the controller with
// every level list, the result panels, the fuel gauge and cans, music, water, and a
// "Player" body that the test moves. The ad and analytics services record what they get;
// the build list has the screens' indices (GamePlay 4) with empty stand-ins for the menus.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/core/SaveData.h"
#include "game/missions/Coin.h"
#include "kits/ads/RecordingAdService.h"
#include "kits/analytics/RecordingAnalyticsService.h"

namespace missiontest {

/// Registers every layer the missions use (once).
void RegisterEverything();

/// The test mission scene; `extraObjects` are more root objects (scene text, with a leading
/// comma), `controllerExtra` more controller fields.
std::string MissionSceneText(const std::string& extraObjects = "", const std::string& controllerExtra = "");

class MissionTest : public ::testing::Test {
 protected:
  /// `seed` starts the harness' random numbers (and a script's key jitter).
  explicit MissionTest(unsigned seed = 1);
  ~MissionTest() override;

  /// A fresh run with this record: mode, level, counters as given.
  game::SaveData& Record(int mode, int level);
  /// The same with every mode's counter at `level`: the level is the newest open one of its
  /// mode, so a win raises the counter.
  game::SaveData& RecordOpen(int mode, int level);
  /// Loads the scene (text from MissionSceneText by default) as "GamePlay" and steps one frame.
  void Play(const std::string& sceneText = MissionSceneText());
  /// Drives the player's body into the active level's finish point.
  void DriveToFinish();
  /// The save file's value of a key (-1 when there is no file).
  int Saved(const std::string& key) const;
  bool Active(const std::string& path) const;
  int Count(const std::vector<std::string>& calls, const std::string& call) const;

  eng::Harness h;
  kits::RecordingAdService* ads = nullptr;
  kits::RecordingAnalyticsService* analytics = nullptr;
  std::string sceneText_;
};

/// The game's driving scenes from their own files at their build indices: GamePlay 4,
/// ParkingMode 5; then the side-view car scene.
class GameScenes : public MissionTest {
 protected:
  explicit GameScenes(unsigned seed = 1);
  /// The coins the shown result panel pays as its reward (0 while none is shown).
  int PanelReward() const;
  /// How many levels the GamePlay scene lists for a driving mode (0 when it does not load).
  int LevelCount(int mode);
  /// Starts level `n` of `mode` on the GamePlay scene, every counter at `n` so the level is
  /// open, steps one frame and returns the level's object (null when it is not there).
  eng::GameObject* StartLevel(int mode, int n);
};

/// assets/scripts/missions/NAME.script
std::string MissionScriptPath(const std::string& name);

/// Put on a level's root: adds up what the level's coins pay while it runs. A coin that
/// stops being collectable (its trigger switched off) has been picked up and paid its
/// CoinAmount.
class CoinPickups : public eng::Component {
 public:
  int coins = 0;
  int pickups = 0;
  std::vector<int> frames;  ///< the frame of each pickup (Time::frameCount)
  void Update() override;

 private:
  std::vector<std::pair<eng::Ref<game::Coin>, bool>> seen_;
  bool gathered_ = false;
};

/// The ground a level's vehicles are meant to keep to: the level's pieces drawn in one of the
/// named materials (a straight piece is a box, a bend a disc, as laid flat on the grass).
struct Paving {
  struct Piece {
    const eng::Transform* t;
    bool disc;
    std::string name;
  };
  std::vector<Piece> pieces;

  Paving(eng::GameObject& level, const std::vector<std::string>& materials);
  /// Whether the point lies over a piece (in the ground plane, `margin` metres beyond its edge).
  bool Under(eng::Vec3 p, float margin) const;
};

}  // namespace missiontest
