#include "game/missions/DestroyChild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// The images of the object and of the children that are switched on (while the object is
// being shown, its children may not count as active in the hierarchy yet).
void Collect(eng::GameObject& go, std::vector<eng::Ref<eng::Image>>& out) {
  for (eng::Image* image : go.GetComponents<eng::Image>()) out.emplace_back(image);
  for (int i = 0; i < go.transform().childCount(); ++i) {
    eng::GameObject& child = go.transform().GetChild(i)->gameObject();
    if (child.activeSelf()) Collect(child, out);
  }
}
}  // namespace

void DestroyChild::OnEnable() {
  CoinsArrays.clear();
  Collect(gameObject(), CoinsArrays);
  for (auto& image : CoinsArrays) eng::GameObject::Destroy(image.Get());
}

void DestroyChild::Reflect(eng::TypeBuilder<DestroyChild>& t) {
  t.Field("CoinsArrays", &DestroyChild::CoinsArrays);
}

}  // namespace game
