// One vehicle of the vehicle-selection screen, and the screen's UI parts.
#pragma once

#include "engine/core/ReflectFwd.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

struct PlayerAttributes {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<PlayerAttributes>& t);
  /// Display name; also the name in the saved vehicle list.
  std::string Name;
  /// Shown while a progress requirement is not met.
  std::string Info;
  /// The model placed on the stage.
  eng::Ref<eng::GameObject> PlayerObject;
  int Speed = 0;         // bar filled to Speed / 360
  int Handling = 0;      // bar filled to Handling / 100
  int Acceleration = 0;  // bar filled to Acceleration / 150
  bool Locked = false;
  int cashPrice = 0;
  /// 0 or less: bought with coins; above 0: opens when mode 1's counter reaches it.
  int LevelRequired = -1;
};

struct Selection_Elements {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<Selection_Elements>& t);
  eng::Ref<eng::GameObject> LoadingScreen;
  eng::Ref<eng::Slider> FillBar;
  eng::Ref<eng::Image> lockedIndicator;
  eng::Ref<eng::Text> availableCashText;
  eng::Ref<eng::Text> nameText;
  eng::Ref<eng::Image> Speed_Bar;
  eng::Ref<eng::Image> Handling_Bar;
  eng::Ref<eng::Image> Acceleration_Bar;
  eng::Ref<eng::Text> InfoText;
  eng::Ref<eng::Button> PlayLevelsBtn;
  eng::Ref<eng::GameObject> NextBtn;
  eng::Ref<eng::GameObject> PrevBtn;
  /// Shows the price in a text among its children.
  eng::Ref<eng::Button> buyBtn;
};

}  // namespace game
