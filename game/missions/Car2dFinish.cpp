/*
 * Turns the car's arrival into a one-time finish. Start hides the panel, OnTriggerEnter2D filters
 * out other bodies, and Show is guarded by shown_, so entering again brings no second shake or
 * event.
 */
#include "game/missions/Car2dFinish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/core/SceneChange.h"
#include "game/missions/Car2dController.h"

namespace game {

void Car2dFinish::Start() {
  // Skipped when Show has already run, or a panel shown before Start would vanish again.
  if (eng::GameObject* p = panel.Get(); p && !shown_) p->SetActive(false);
}

void Car2dFinish::OnTriggerEnter2D(eng::Collider2D& other) {
  eng::Rigidbody2D* body = other.attachedRigidbody();
  // Only a body that carries the controller counts; a collider attached to another body, or to
  // none, is ignored.
  if (!body || !body->GetComponent<Car2dController>()) return;
  Show();
}

void Car2dFinish::Show() {
  if (shown_) return;
  // Set before the event is raised, so a listener that calls Show again returns at once.
  shown_ = true;
  if (eng::GameObject* c = controls.Get()) c->SetActive(false);
  eng::GameObject* p = panel.Get();
  // Without a panel the finish still counts and the listeners are told.
  if (!p) {
    eng::Debug::LogWarning("Car2dFinish: no completion panel to show");
    onFinished.Invoke();
    return;
  }
  p->SetActive(true);
  eng::Tweens::ShakeScale(p->transform(), shakeDuration, shakeStrength, shakeVibrato);
  eng::Debug::Log("Car2dGame: finished");
  onFinished.Invoke();
}

void Car2dFinish::BackToMenu() {
  ChangeScene(*this, menuScene);
}

void Car2dFinish::Reflect(eng::TypeBuilder<Car2dFinish>& t) {
  t.Field("panel", &Car2dFinish::panel)
      .Field("controls", &Car2dFinish::controls)
      .Field("shakeDuration", &Car2dFinish::shakeDuration)
      .Field("shakeStrength", &Car2dFinish::shakeStrength)
      .Field("shakeVibrato", &Car2dFinish::shakeVibrato)
      .Field("onFinished", &Car2dFinish::onFinished)
      .Field("menuScene", &Car2dFinish::menuScene)
      .Method("Show", &Car2dFinish::Show)
      .Method("BackToMenu", &Car2dFinish::BackToMenu);
}

}  // namespace game
