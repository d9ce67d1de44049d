// The one live object of a kind that other code reaches through its class: a component
// derives from PublishedInstance<Itself> and publishes itself when it wakes up.
#pragma once

#include "engine/core/Object.h"

namespace game {

template <typename T>
class PublishedInstance {
 public:
  /// The live instance; a new one takes it when it is empty or its holder was destroyed.
  static inline eng::Ref<T> instance;

 protected:
  /// Takes the place unless a live object already holds it.
  void PublishInstance() {
    if (!instance) instance = static_cast<T*>(this);
  }
};

}  // namespace game
