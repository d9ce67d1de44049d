/*
 * Runs a park point as a small state machine: entering the trigger sets _parking, Update fills the
 * ring while it is set, and Parked acts once the ring is full. _GetPlayer remembers the body that
 * entered last, and Parked resolves it to the level's vehicle before stopping and muting it.
 * _isLastPoint then decides between completing the task and handing over to the next player and
 * park point.
 */
#include "game/missions/ChangePlayer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/missions/KVR_GameController.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionKits.h"
#include "game/missions/MissionSound.h"
#include "game/missions/PlayerTouch.h"
#include "game/missions/VehicleControl.h"

namespace game {

using missions::Show;

namespace {
eng::GameObject* FirstChild(eng::GameObject& go) {
  return go.transform().childCount() > 0 ? &go.transform().GetChild(0)->gameObject() : nullptr;
}
/// The vehicle that drove in: the level's vehicle that is the touching body or holds it
/// (an aeroplane's body is its flying child), else the body itself.
eng::GameObject& VehicleOf(eng::GameObject& body) {
  // Climbs from the body towards the root for each spawned vehicle and compares transforms: for a
  // body directly under its vehicle the second step matches. Entries whose object is gone are
  // skipped.
  if (LevelManager* lm = LevelManager::instance.Get())
    for (const auto& spawned : lm->SpawnedPlayers)
      if (eng::GameObject* v = spawned.Get())
        for (eng::Transform* t = &body.transform(); t; t = t->parent())
          if (t == &v->transform()) return *v;
  return body;
}
// Zeroes speed and spin. The children are searched too, because VehicleOf may return a parent of
// the object that holds the body.
void Stop(eng::GameObject& vehicle) {
  eng::Rigidbody* body = vehicle.GetComponent<eng::Rigidbody>();
  if (!body) body = vehicle.GetComponentInChildren<eng::Rigidbody>();
  if (!body) return;
  body->SetVelocity({0, 0, 0});
  body->SetAngularVelocity({0, 0, 0});
}
// Points into the controller's own SFX_Elements, so the result must not outlive the controller.
// Without a controller it is null and the callers skip the sound.
const eng::AudioClipRef* ControllerClip(KVR_GameController* c, bool parked) {
  if (!c) return nullptr;
  return parked ? &c->SFX_Elements.Parksound : &c->SFX_Elements.ParkStartsound;
}
}  // namespace

void ChangePlayer::Start() {
  kvr = KVR_GameController::instance ? KVR_GameController::instance.Get()
                                     : eng::GameObject::FindObjectOfType<KVR_GameController>();
  AudioSource_Parent = eng::GameObject::Find("SFXController");
  FX_AudioSource = missions::MakeFxAudioSource();
}

void ChangePlayer::OnTriggerEnter(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  _parking = true;
  eng::Rigidbody* body = other.attachedRigidbody();
  // A collider on a part of the vehicle leads to the object of its rigid body; one without a body
  // stands for itself.
  _GetPlayer = body ? &body->gameObject() : &other.gameObject();
  Show(FirstChild(gameObject()), false);
  if (const eng::AudioClipRef* clip = ControllerClip(kvr.Get(), false)) missions::PlayOnce(FX_AudioSource.Get(), *clip);
  if (ParkImgFill) ParkImgFill->gameObject().SetActive(true);
}

void ChangePlayer::OnTriggerExit(eng::Collider& other) {
  if (!missions::IsTagged(other, "Player")) return;
  _parking = false;
  Show(FirstChild(gameObject()));
  if (ParkImgFill) ParkImgFill->gameObject().SetActive(false);
}

void ChangePlayer::Update() {
  if (!_parking) return;
  eng::Image* fill = ParkImgFill.Get();
  // Without a ring image nothing can fill, so Parked is not reached.
  if (!fill) return;
  // Counts frames, not seconds: an empty ring needs about ten updates, fewer if an earlier visit
  // left it partly filled.
  fill->SetFillAmount(fill->fillAmount() + 0.1f);
  if (fill->fillAmount() >= 1) Parked();
}

void ChangePlayer::Parked() {
  if (const eng::AudioClipRef* clip = ControllerClip(kvr.Get(), true)) missions::PlayOnce(FX_AudioSource.Get(), *clip);
  // Resolved before ActivateNextPlayer runs, so the vehicle stopped and muted below is the one
  // that parked, not its successor.
  eng::GameObject* vehicle = _GetPlayer ? &VehicleOf(*_GetPlayer.Get()) : nullptr;
  if (_isLastPoint) {
    // Parked for good: it stands where it is, silent, whatever keys are still held.
    if (vehicle) Stop(*vehicle);
    missions::ReleaseVehicle(vehicle);
    missions::MuteFirstAudioSource(vehicle);
    GameManager::Instance().TaskComplete();
  } else {
    if (LevelManager* lm = LevelManager::instance.Get()) lm->ActivateNextPlayer();
    if (vehicle) Stop(*vehicle);
    missions::RemoveMapItem(gameObject());
    // Switching off the parent hides this point together with its siblings, so a next point under
    // the same parent would stay hidden too. The rest of this call still runs.
    if (eng::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
    missions::MuteFirstAudioSource(vehicle);
    Show(NextParkPoint.Get());
  }
  // Both branches end here: Update stops filling, and the ring is emptied so that a point sharing
  // the same image starts from 0.
  _parking = false;
  if (eng::Image* fill = ParkImgFill.Get()) {
    fill->SetFillAmount(0);
    fill->gameObject().SetActive(false);
  }
}

void ChangePlayer::Reflect(eng::TypeBuilder<ChangePlayer>& t) {
  t.Field("_isLastPoint", &ChangePlayer::_isLastPoint)
      .Field("ParkImgFill", &ChangePlayer::ParkImgFill)
      .Field("NextParkPoint", &ChangePlayer::NextParkPoint)
      .Field("Parksound", &ChangePlayer::Parksound)
      .Field("_parking", &ChangePlayer::_parking)
      .Field("_GetPlayer", &ChangePlayer::_GetPlayer)
      .Field("FX_AudioSource", &ChangePlayer::FX_AudioSource)
      .Field("AudioSource_Parent", &ChangePlayer::AudioSource_Parent)
      .Field("kvr", &ChangePlayer::kvr);
}

}  // namespace game
