// Turns the loaded scenes into one frame's draw list: every enabled camera with the mesh
// renderers, line renderers and particles its culling mask sees, then the UI on top.
#pragma once

#include "engine/render/RenderList.h"
#include "engine/ui/UiDrawItems.h"

#include <unordered_set>
#include <vector>

namespace eng {

class PictureCache;
class Transform;

class SceneCollector {
 public:
  /// `pictures` turns material textures and UI sprites into textures; null draws them
  /// in their plain colours.
  explicit SceneCollector(PictureCache* pictures = nullptr) : pictures_(pictures) {}

  /// Fills `out` (cleared first) from the engine's current state.
  void Collect(RenderList& out);

 private:
  void CollectEnvironment(RenderList& out);
  void CollectCameras(RenderList& out);
  void CollectUi(RenderList& out);

  PictureCache* pictures_;
  std::vector<UiDrawItem> uiItems_;  // reused from frame to frame
  std::unordered_set<const Transform*> drawnTransforms_;  // of the frame's mesh renderers
};

}  // namespace eng
