/*
 * Lets scene files create a CollectAnimation by the name given here.
 */
#include "kits/collect/RegisterCollect.h"

#include "engine/core/GameObject.h"
#include "kits/collect/CollectAnimation.h"

namespace kits {

void RegisterCollectTypes() {
  eng::RegisterComponent<CollectAnimation>("CollectAnimation");
}

}  // namespace kits
