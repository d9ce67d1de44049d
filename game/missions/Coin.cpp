/*
 * Pays out a pickup, then takes the coin through hidden and back. OnTriggerEnter schedules Delay
 * and Delay2 under the names that Reflect registers.
 */
#include "game/missions/Coin.h"

#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Camera.h"
#include "game/core/CoinBalance.h"
#include "game/missions/MissionKits.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"

namespace game {

void Coin::OnTriggerEnter(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  missions::PlayOwnSound(&gameObject());
  fx::PlayBurst(fx::Burst::Sparkle, transform().position());
  // The icons start from the coin's place on the screen, so without a main camera they are left
  // out; the credit below is still given.
  if (eng::Camera* cam = eng::Camera::main()) {
    eng::Vec3 p = cam->WorldToScreenPoint(transform().position());
    missions::FlyCoins(_quantity, {p.x, p.y});
  }
  CoinBalance::Earn(CoinAmount);
  // Done at once so that a second collider of the vehicle does not collect the coin again before
  // Delay runs.
  SetCollectable(false);
  Invoke("Delay", 0.5f);
  // Counted from the pickup, not from Delay, so the object is inactive for about 9.5 s.
  Invoke("Delay2", 10);
}

void Coin::SetCollectable(bool collectable) {
  if (auto* r = GetComponent<eng::MeshRenderer>()) r->SetEnabled(collectable);
  if (auto* c = GetComponent<eng::BoxCollider>()) c->SetEnabled(collectable);
}

void Coin::Delay() { gameObject().SetActive(false); }

void Coin::Delay2() {
  gameObject().SetActive(true);
  // Activating the object does not undo the disabled mesh and collider, so both are enabled here.
  SetCollectable(true);
}

void Coin::Reflect(eng::TypeBuilder<Coin>& t) {
  t.Field("CoinAmount", &Coin::CoinAmount)
      .Field("_quantity", &Coin::_quantity)
      .Field("CoinsPrefeb", &Coin::CoinsPrefeb)
      .Method("Delay", &Coin::Delay)
      .Method("Delay2", &Coin::Delay2);
}

}  // namespace game
