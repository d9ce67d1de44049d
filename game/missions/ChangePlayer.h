// A park point on the road: the controlled vehicle standing in it for a moment (the ring
// fills by 0.1 a frame) hands control to the next vehicle and shows the next park point, or,
// at the last point, completes the level. A partial fill is kept when the vehicle leaves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"

namespace eng {
class Image;
}

namespace game {

class KVR_GameController;

class ChangePlayer : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<ChangePlayer>& t);
  bool _isLastPoint = false;
  eng::Ref<eng::Image> ParkImgFill;
  eng::Ref<eng::GameObject> NextParkPoint;
  eng::AudioClipRef Parksound;
  bool _parking = false;
  eng::Ref<eng::GameObject> _GetPlayer;
  eng::Ref<eng::GameObject> FX_AudioSource;
  eng::Ref<eng::GameObject> AudioSource_Parent;
  eng::Ref<KVR_GameController> kvr;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void Parked();
};

}  // namespace game
