// Clears the pictures of a panel each time it is shown: every image on its object and on
// its active children is removed (the list found is kept in CoinsArrays).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Image;
}

namespace game {

class DestroyChild : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<DestroyChild>& t);
  std::vector<eng::Ref<eng::Image>> CoinsArrays;

  void OnEnable() override;
};

}  // namespace game
