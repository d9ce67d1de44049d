// The guided level's pointers: which of the three cars "TCar1".."TCar3" to swipe next.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/PublishedInstance.h"

namespace eng {
class GameObject;
}

namespace game {

class Tutorial : public eng::Component, public PublishedInstance<Tutorial> {
 public:
  static void Reflect(eng::TypeBuilder<Tutorial>& t);

  std::vector<eng::Ref<eng::GameObject>> carsArr;     // TCar1, TCar2, TCar3
  std::vector<eng::Ref<eng::GameObject>> pointerArr;  // their pointers, same order

  void Awake() override;
  void Start() override;

  /// Index 0..2 of a tutorial car by its object name, or -1.
  static int CarIndex(const std::string& carName);
  /// After a swipe on tutorial car k: its pointer goes, the first other car still inside
  /// the car park gets the pointer.
  void OnCarSwiped(int k);
  /// Car k crossed the car-park edge.
  void OnCarLeft(int k);

 private:
  eng::Coroutine ShowFirstPointer();
  void ShowPointer(int k, bool shown);
};

}  // namespace game
