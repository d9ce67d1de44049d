// Flies coin icons to the coin display: from a screen point (a coin picked up in a level) or
// thrown out of the kit's pop position (a reward paid on a panel). The display ticks, and the
// arrival actions run, once per icon that arrives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kits {

class CollectAnimation final : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<CollectAnimation>& t);

  /// The first live kit of the loaded scenes, or nullptr.
  static CollectAnimation* instance();

  /// UI element the icons fly to (the coin display); it gives a small bump per arrival.
  eng::Ref<eng::GameObject> display;
  /// Where thrown items start: a UI element, or a world object seen by the main camera.
  eng::Ref<eng::GameObject> popPosition;
  std::string icon = "Circle";
  eng::Color color{1.0f, 0.8f, 0.15f, 1.0f};
  float iconSize = 34;
  /// Seconds from the burst to the display.
  float flightTime = 0.65f;
  /// Seconds between the starts of two icons of one batch.
  float stagger = 0.07f;
  /// Canvas units the icons scatter around their start before they fly.
  float spread = 55;
  /// More icons than this in one request are flown as this many.
  int maxIcons = 25;
  /// Run once per icon that reaches the display.
  eng::EventList onItemArrived;

  /// Flies `quantity` icons from `screenPoint` (pixels, origin bottom-left) to the display.
  void Collect(int quantity, eng::Vec2 screenPoint);
  /// Throws `quantity` items out of the kit's own pop position; they fall, then fly home.
  void Throw(int quantity);
  /// Throws `quantity` items from a world position (the pop position's, usually).
  void ThrowFrom(int quantity, eng::Vec3 worldPosition);

  /// Called with the running arrival number (1, 2, ...) each time an icon arrives.
  int AddArrivalListener(std::function<void(int)> fn);
  void RemoveArrivalListener(int id);

  int inFlight() const { return static_cast<int>(icons_.size()); }
  int launched() const { return launched_; }
  int arrived() const { return arrived_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Icon {
    eng::Ref<eng::GameObject> object;
    eng::Vec2 start, burst, velocity;  // canvas units, in this element's frame
    float delay = 0, age = 0;
    bool thrown = false;
  };
  void Launch(int quantity, eng::Vec2 screenPoint, bool thrown);
  bool Ready(const char* what);
  eng::Vec2 ToLocal(eng::Vec2 screen) const;
  eng::Vec2 DisplayPoint() const;
  eng::Vec2 ScreenPointOf(eng::Vec3 world) const;
  void Arrive();

  std::vector<Icon> icons_;
  std::vector<std::pair<int, std::function<void(int)>>> listeners_;
  int nextListener_ = 1;
  int launched_ = 0, arrived_ = 0;
  float bump_ = 0;  // seconds left of the display's bump
  eng::Ref<eng::GameObject> scaledDisplay_;  // the display whose scale is bumped
  eng::Vec3 displayScale_{1, 1, 1};           // its own scale
};

}  // namespace kits
