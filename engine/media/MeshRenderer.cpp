/*
 * Lists a mesh renderer in MediaLists while it is enabled, which is what All returns, and reads
 * its matrix from the transform on each call, so it follows the object.
 */
#include "engine/media/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/media/MediaLists.h"

namespace eng {

Mat4 MeshRenderer::worldMatrix() const { return transform().localToWorldMatrix(); }

std::vector<MeshRenderer*> MeshRenderer::All() { return MediaLists::meshRenderers.Items(); }

void MeshRenderer::OnEnable() { MediaLists::meshRenderers.Add(this); }
void MeshRenderer::OnDisable() { MediaLists::meshRenderers.Remove(this); }

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>()
      .Field("mesh", &MeshRenderer::mesh);
}

}  // namespace eng
