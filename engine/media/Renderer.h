// Base of what draws in the world (meshes, lines): a list of materials that can be read and
// replaced, and the component switch that hides it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/media/Material.h"

namespace eng {

class Renderer : public Component {
 public:
  static void Reflect(TypeBuilder<Renderer>& t);
  bool castShadows = true;

  /// A copy of the material list; change it and hand it back with SetMaterials.
  std::vector<Material> materials() const { return materials_; }
  void SetMaterials(std::vector<Material> list) { materials_ = std::move(list); }
  /// The list itself, for in-place changes.
  std::vector<Material>& sharedMaterials() { return materials_; }
  const std::vector<Material>& sharedMaterials() const { return materials_; }
  /// The first material (one is made when the list is empty).
  Material& material();
  const Material* firstMaterial() const { return materials_.empty() ? nullptr : &materials_.front(); }
  void SetMaterial(const Material& m);
  /// Colour of the first material.
  void SetColor(Color c) { material().color = c; }
  /// Shown: enabled and on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }

 protected:
  Renderer() = default;
  virtual void RendererKind() = 0;

 private:
  std::vector<Material> materials_;
};

}  // namespace eng
