/*
 * Enabling and disabling a renderer adds it to and removes it from the shared list that All()
 * copies, while its model shape is checked when set and turned into a library id on first request.
 */
#include "engine/media/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/media/MediaLists.h"

namespace eng {

Mat4 MeshRenderer::worldMatrix() const { return transform().localToWorldMatrix(); }

std::vector<MeshRenderer*> MeshRenderer::All() { return MediaLists::meshRenderers.Items(); }

void MeshRenderer::OnEnable() { MediaLists::meshRenderers.Add(this); }
void MeshRenderer::OnDisable() { MediaLists::meshRenderers.Remove(this); }

bool MeshRenderer::SetModel(const ModelShape& shape) {
  if (!shape.Problem().empty()) return false;
  model_ = shape;
  // The cached id belongs to the previous shape; left marked as known, modelId() would keep
  // returning it.
  modelIdKnown_ = false;
  return true;
}

std::uint32_t MeshRenderer::modelId() const {
  if (!modelIdKnown_) {
    modelId_ = ModelLibrary::Id(model_);
    modelIdKnown_ = true;
  }
  return modelId_;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  // The model is written through SetModel, so reflected values pass the same check and reset the
  // cached id.
  t.Base<Renderer>()
      .Field("mesh", &MeshRenderer::mesh)
      .Property("model", &MeshRenderer::model, &MeshRenderer::SetModel,
                "a shape the modelling kit can build: side stations from rear to front with the top above the bottom, widths, radii and sizes above 0");
}

}  // namespace eng
