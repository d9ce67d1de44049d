/*
 * Treats the front material as the main one, made on demand, while reflection exposes the whole
 * list.
 */
#include "engine/media/Renderer.h"

namespace eng {

Material& Renderer::material() {
  if (materials_.empty()) materials_.emplace_back();
  return materials_.front();
}

void Renderer::SetMaterial(const Material& m) {
  // Replaces slot 0 only; later materials stay.
  if (materials_.empty()) materials_.push_back(m);
  else materials_.front() = m;
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Property("materials", &Renderer::materials, &Renderer::SetMaterials)
      .Field("castShadows", &Renderer::castShadows);
}

}  // namespace eng
