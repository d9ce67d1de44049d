// World picking: a ray from the main camera through a screen point (the mouse, or the first
// touch) into the 3D physics world, and where an object appears on screen for scripted taps.
#pragma once

#include <optional>

#include "engine/physics/Physics.h"

namespace eng {

class GameObject;

class Picking {
 public:
  /// The main camera's ray through a pixel; false without a main camera.
  static bool ScreenRay(Vec2 screenPoint, Ray& ray);
  /// Nearest collider under a pixel, through the main camera.
  static bool PickAt(Vec2 screenPoint, RaycastHit& hit, float maxDistance = kInfinity,
                     int layerMask = Physics::kDefaultRaycastLayers);
  /// The first touch if there is one, else the mouse position.
  static Vec2 PointerPosition();
  /// Whether a pointer press began this frame (mouse button 0 went down, or the first
  /// touch began), and where.
  static std::optional<Vec2> PointerPressedThisFrame();
  /// Nearest collider under the pointer; false when the press was taken by the UI.
  static bool PickUnderPointer(RaycastHit& hit, float maxDistance = kInfinity,
                               int layerMask = Physics::kDefaultRaycastLayers);
  /// Where the main camera shows an object: the centre of its colliders' bounds (its own,
  /// else its children's), else its position. Empty if inactive, behind the camera or off
  /// the screen. This is the point scripted taps aim at.
  static std::optional<Vec2> ScreenPointOf(GameObject& object);
};

}  // namespace eng
