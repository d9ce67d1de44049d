/*
 * Turns screen positions into 3D ray casts through the main camera, and objects back into screen
 * positions. Both directions look up the main camera on each call and report failure when there is
 * none.
 */
#include "engine/physics/Picking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"

namespace eng {

bool Picking::ScreenRay(Vec2 p, Ray& ray) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(p);
  return true;
}

bool Picking::PickAt(Vec2 p, RaycastHit& hit, float maxDistance, int layerMask) {
  Ray ray;
  // The cast runs only if a ray was made; otherwise hit is left untouched.
  return ScreenRay(p, ray) && Physics::Raycast(ray, hit, maxDistance, layerMask);
}

Vec2 Picking::PointerPosition() {
  if (Input::touchCount() > 0) return Input::GetTouch(0).position;
  Vec3 m = Input::mousePosition();
  return {m.x, m.y};
}

std::optional<Vec2> Picking::PointerPressedThisFrame() {
  // The mouse is checked before touch here, the reverse of PointerPosition.
  if (Input::GetMouseButtonDown(0)) {
    Vec3 m = Input::mousePosition();
    return Vec2{m.x, m.y};
  }
  if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) return Input::GetTouch(0).position;
  return std::nullopt;
}

bool Picking::PickUnderPointer(RaycastHit& hit, float maxDistance, int layerMask) {
  if (Input::pointerOverUI()) return false;
  return PickAt(PointerPosition(), hit, maxDistance, layerMask);
}

std::optional<Vec2> Picking::ScreenPointOf(GameObject& go) {
  if (!go.activeInHierarchy()) return std::nullopt;
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  std::optional<Bounds> box;
  auto gather = [&box](const std::vector<Collider*>& colliders) {
    for (Collider* c : colliders) {
      if (!c->isActiveAndEnabled()) continue;
      // The first collider sets the box outright, so the union never includes a default box at the
      // origin.
      if (box) box->Encapsulate(c->bounds());
      else box = c->bounds();
    }
  };
  gather(go.GetComponents<Collider>());
  // Children are consulted only if the object has no active, enabled collider of its own.
  if (!box) gather(go.GetComponentsInChildren<Collider>());
  Vec3 world = box ? box->center : go.transform().position();
  Vec3 s = cam->WorldToScreenPoint(world);
  // Depth is tested first, because a point behind the camera can still project to x and y inside
  // the view.
  if (s.z < cam->nearClipPlane()) return std::nullopt;
  Vec4 r = cam->pixelRect();
  // r holds x, y, width and height: with x 100 and width 200, s.x from 100 to 300 passes, edges
  // included.
  if (s.x < r.x || s.y < r.y || s.x > r.x + r.z || s.y > r.y + r.w) return std::nullopt;
  return Vec2{s.x, s.y};
}

}  // namespace eng
