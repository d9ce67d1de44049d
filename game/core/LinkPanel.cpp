/*
 * A link can fail at once, when Open shows the panel, or after the hand-over, when Update picks it
 * up; both ways end in Show.
 */
#include "game/core/LinkPanel.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace game {

void LinkPanel::Open(const std::string& url) {
  if (eng::Application::OpenURL(url)) return;
  if (LinkPanel* panel = instance.Get()) panel->Show(url);
}

void LinkPanel::Show(const std::string& url) {
  if (eng::Text* t = Address.Get()) t->text = url;
  if (eng::GameObject* o = Panel.Get()) o->SetActive(true);
}

void LinkPanel::Close() {
  if (eng::GameObject* o = Panel.Get()) o->SetActive(false);
}

void LinkPanel::Awake() { PublishInstance(); }

void LinkPanel::Update() {
  auto failed = eng::Application::TakeFailedLinks();
  // Several links may have failed since the last look; the panel holds one address, so the last
  // one wins.
  if (!failed.empty()) Show(failed.back());
}

void LinkPanel::Reflect(eng::TypeBuilder<LinkPanel>& t) {
  t.Field("Panel", &LinkPanel::Panel).Field("Address", &LinkPanel::Address).Method("Close", &LinkPanel::Close);
}

}  // namespace game
