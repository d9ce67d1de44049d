// A panel that buttons open and close (notices, confirmations, settings): bound calls
// target it by its object.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MenuPanel : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<MenuPanel>& t);
  void Open();
  void Close();
};

}  // namespace game
