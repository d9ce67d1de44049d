/*
 * Runs a picture's short life from activation to hiding itself. Activating the object is what
 * starts it: OnEnable resets the age and shrinks the picture, and LateUpdate scales it, turns it
 * to the camera and finally deactivates it. The static functions therefore only switch objects off
 * and on.
 */
#include "game/parkingjam/ReactionPicture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Camera.h"
#include "game/core/Effects.h"

namespace game {

void ReactionPicture::Awake() {
  size_ = transform().localScale();
  home_ = transform().localPosition();
}

void ReactionPicture::OnEnable() {
  age_ = 0;
  transform().SetLocalScale(size_ * 0.01f);
  if (stayPut) {
    // LateUpdate left the picture at its last pinned spot, so it goes back over the car before the
    // new spot is taken.
    transform().SetLocalPosition(home_);
    pinned_ = transform().position();
  }
}

void ReactionPicture::LateUpdate() {
  age_ += eng::Time::deltaTime();
  if (age_ >= showSeconds) {
    gameObject().SetActive(false);
    return;
  }
  // Grows past its size and settles back, like a sticker slapped on.
  float t = std::min(1.0f, age_ / std::max(0.01f, popSeconds));
  float grow = t < 1 ? t * 1.25f : 1.0f;
  // With popSeconds 0.18 the scale reaches 1.25 at 0.18 s, is 1.125 at 0.27 s and settles at 1
  // from 0.36 s.
  if (t >= 1 && age_ < popSeconds * 2) grow = 1.25f - 0.25f * (age_ - popSeconds) / popSeconds;
  transform().SetLocalScale(size_ * std::max(0.01f, grow));
  if (stayPut) transform().SetPosition(pinned_);
  // Upright on screen whatever way the car is turned.
  if (eng::Camera* cam = eng::Camera::main()) transform().SetRotation(cam->transform().rotation());
}

void ReactionPicture::ShowAll(eng::GameObject* object) {
  if (!object) return;
  for (ReactionPicture* p : object->GetComponentsInChildren<ReactionPicture>(true)) {
    // Switching off first makes OnEnable run again, so a picture already showing restarts.
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
  }
}

void ReactionPicture::PlayReaction(eng::GameObject* object) {
  fx::PlayParticles(object);
  // The reaction's picture, where it has one, pops up with the puff.
  ShowAll(object);
}

void ReactionPicture::Show(eng::GameObject* car, const std::string& reaction, const eng::Vec3* at) {
  if (!car) return;
  for (ReactionPicture* p : car->GetComponentsInChildren<ReactionPicture>(true)) {
    if (p->reaction != reaction) continue;
    p->gameObject().SetActive(false);
    if (at) p->transform().SetPosition({at->x, p->transform().position().y, at->z});
    p->gameObject().SetActive(true);
  }
}

void ReactionPicture::Reflect(eng::TypeBuilder<ReactionPicture>& t) {
  t.Field("reaction", &ReactionPicture::reaction)
      .Field("showSeconds", &ReactionPicture::showSeconds).Field("popSeconds", &ReactionPicture::popSeconds)
      .Field("stayPut", &ReactionPicture::stayPut);
}

}  // namespace game
