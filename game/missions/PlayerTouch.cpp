/*
 * Checks a tag on the touching collider first and then on the rigidbody it is attached to, so an
 * untagged part of a tagged vehicle still counts.
 */
#include "game/missions/PlayerTouch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game::missions {

bool IsTagged(eng::Collider& other, const char* tag) {
  if (other.CompareTag(tag)) return true;
  eng::Rigidbody* body = other.attachedRigidbody();
  return body && body->CompareTag(tag);
}

bool IsTagged(const eng::Collision& collision, const char* tag) {
  // The collision's own object is tried before its collider.
  return collision.gameObject().CompareTag(tag) || IsTagged(collision.collider(), tag);
}

}  // namespace game::missions
