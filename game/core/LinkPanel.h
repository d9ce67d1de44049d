// A small panel that shows a link's address when no browser takes it (none installed, no
// desktop session), so the player can open it elsewhere. A screen with links has one; its
// link buttons go through LinkPanel::Open.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/PublishedInstance.h"

namespace eng {
class Text;
}

namespace game {

class LinkPanel : public eng::Component, public PublishedInstance<LinkPanel> {
 public:
  static void Reflect(eng::TypeBuilder<LinkPanel>& t);
  /// Shown with the address (inactive until then).
  eng::Ref<eng::GameObject> Panel;
  eng::Ref<eng::Text> Address;

  /// Opens `url` in the browser; when none takes it, the screen's panel shows it.
  static void Open(const std::string& url);
  void Show(const std::string& url);
  void Close();

  void Awake() override;
  /// Links the browser turned down after they were handed over.
  void Update() override;
};

}  // namespace game
