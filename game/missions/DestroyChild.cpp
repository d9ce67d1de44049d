#include "game/missions/DestroyChild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void DestroyChild::OnEnable() {
  CoinsArrays.clear();
  for (eng::Image* image : gameObject().GetComponentsInChildren<eng::Image>()) {
    CoinsArrays.emplace_back(image);
    eng::GameObject::Destroy(image);
  }
}

void DestroyChild::Reflect(eng::TypeBuilder<DestroyChild>& t) {
  t.Field("CoinsArrays", &DestroyChild::CoinsArrays);
}

}  // namespace game
