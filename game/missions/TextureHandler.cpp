/*
 * Repaints a vehicle once at start to suit the current mode. Start chooses the army or police
 * material, and Swap puts it in each matching slot of the renderers below this object; with no
 * mode, or with any other paint, the materials stay as they are.
 */
#include "game/missions/TextureHandler.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/media/Renderer.h"
#include "game/core/Modes.h"

namespace game {

void TextureHandler::Start() {
  const ModeInfo* mode = CurrentMode();
  const ModePaint paint = mode ? mode->paint : ModePaint::Own;
  if (paint == ModePaint::Army) ChangeArmyTexture();
  else if (paint == ModePaint::Police) ChangePoliceTexture();
}

void TextureHandler::ChangeArmyTexture() { Swap(ChangeArmyMateril); }
void TextureHandler::ChangePoliceTexture() { Swap(ChangePoliceMateril); }

void TextureHandler::Swap(const eng::Material& replacement) {
  // Emptied first, so a second swap does not list the same renderers twice.
  _meshRenderers.clear();
  for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>()) {
    _meshRenderers.emplace_back(r);
    // This list is a copy: the changes reach the renderer only through SetMaterials below.
    std::vector<eng::Material> list = r->materials();
    for (eng::Material& m : list) {
      std::string lower = m.name;
      // The unsigned char parameter matters, as std::tolower is undefined for negative char
      // values.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      // With _Matname "body", a material named "Car_Body" becomes "car_body" and is replaced.
      if (lower.find(_Matname) != std::string::npos) m = replacement;
    }
    r->SetMaterials(std::move(list));
  }
}

void TextureHandler::Reflect(eng::TypeBuilder<TextureHandler>& t) {
  t.Field("ChangePoliceMateril", &TextureHandler::ChangePoliceMateril)
      .Field("ChangeArmyMateril", &TextureHandler::ChangeArmyMateril)
      .Field("_meshRenderers", &TextureHandler::_meshRenderers)
      .Field("_Matname", &TextureHandler::_Matname)
      .Method("ChangeArmyTexture", &TextureHandler::ChangeArmyTexture)
      .Method("ChangePoliceTexture", &TextureHandler::ChangePoliceTexture);
}

}  // namespace game
