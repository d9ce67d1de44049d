// Dresses a vehicle for its mode: army colours in mode 6, police colours in mode 7, by
// replacing the materials whose name contains `_Matname`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace eng {
class Renderer;
}

namespace game {

class TextureHandler : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<TextureHandler>& t);
  eng::Material ChangePoliceMateril;
  eng::Material ChangeArmyMateril;
  std::vector<eng::Ref<eng::Renderer>> _meshRenderers;
  /// Name fragment of the materials to replace; compared with the lower-cased names, so
  /// it matches only when written in lower case.
  std::string _Matname;

  void Start() override;
  void ChangeArmyTexture();
  void ChangePoliceTexture();

 private:
  void Swap(const eng::Material& replacement);
};

}  // namespace game
