// The cross-promotion panel: advertises the other games of a developer account, one at a
// time, from a game list (XML) and icons among the game's resources. A list that cannot be
// read leaves the panel hidden and logs one line.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// Developer accounts with a game list; each name is the name of its list resource.
enum class Developers { PebbleRoadStudio = 0 };
enum class Promo { Banner = 0, Frame = 1 };

/// One promoted game.
struct Games {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Games>& t);
  Games() = default;
  Games(std::string name_c, std::string icon_c, std::string bundleid_c, std::string appid_c)
      : Name(std::move(name_c)), Icon(std::move(icon_c)), BundleID(std::move(bundleid_c)), AppID(std::move(appid_c)) {}
  std::string Name;
  /// Picture name of the icon.
  std::string Icon;
  /// Package id in the app store.
  std::string BundleID;
  std::string AppID;
};

class KVR_CrossPromotion : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<KVR_CrossPromotion>& t);
  bool EnabePromotion = true;
  Developers Developr = Developers::PebbleRoadStudio;
  Promo PromoType = Promo::Banner;
  /// Seconds between two promoted games.
  float RepeatRate = 5;
  eng::Ref<eng::GameObject> PromotionPanel;
  eng::Ref<eng::GameObject> BannerPanel;
  eng::Ref<eng::GameObject> FramePanel;
  eng::Ref<eng::Image> Icon_banner;
  eng::Ref<eng::Image> Icon_frame;
  eng::Ref<eng::Text> Name_banner;
  /// The text of the game list the panels of this run show (empty when it could not be read).
  std::string DeveloperFile;
  std::string promoLink;
  std::string promoName;
  /// Position in PromoGames of the next game to show.
  int index = 0;

  /// The shared game list has been loaded in this run.
  static inline bool Initialized = false;
  static inline std::vector<Games> PromoGames;
  /// The text PromoGames was read from.
  static inline std::string ListText;

  void Start() override;
  /// Shows the game at `index` and moves on to the next one (every RepeatRate seconds).
  void ShowNextGame();
  /// Opens the store page of the game on show.
  void OpenPromoGame();

  /// Reads the list of `developer` into PromoGames. A missing, malformed or empty list, a
  /// game without its name, bundle id or app id, or a missing icon leaves PromoGames empty
  /// and logs one warning naming the resource and the fault; returns whether it was read.
  static bool LoadGames(Developers developer);
  /// The same for the list resource of an account by its name.
  static bool LoadGames(const std::string& account);
  /// Forgets the list, as a new launch would (tests).
  static void ResetForNewRun();

 private:
  void Show(eng::GameObject* o, bool on);
};

}  // namespace game
