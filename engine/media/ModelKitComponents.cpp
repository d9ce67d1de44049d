#include "engine/media/ModelKitComponents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/media/MeshRenderer.h"

namespace eng {

void ModelFit::Awake() { Fit(); }
// Again once the level has placed it: a copy's scale may be set after it woke.
void ModelFit::Start() { Fit(); }

void ModelFit::Fit() {
  std::vector<MeshRenderer*> renderers;
  if (children) renderers = gameObject().GetComponentsInChildren<MeshRenderer>(true);
  else if (auto* own = gameObject().GetComponent<MeshRenderer>()) renderers = {own};
  for (MeshRenderer* r : renderers) {
    ModelShape shape = r->model();
    if (shape.kind != ModelKind::Facade && !(boxes && shape.kind == ModelKind::Box)) continue;
    const Vec3 s = r->transform().lossyScale();
    shape.fit = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (shape.fit == r->model().fit) continue;
    // A scale the shape cannot take (a zero axis) leaves the shape unfitted.
    if (!r->SetModel(shape)) continue;
  }
}

void ModelFit::Reflect(TypeBuilder<ModelFit>& t) {
  t.Field("boxes", &ModelFit::boxes).Field("children", &ModelFit::children);
}

namespace {

std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

}  // namespace

void ModelVariant::Awake() {
  const auto& kids = transform().children();
  if (kids.empty()) return;
  // Half-metre cells of the ground plan: a nudge of a few centimetres keeps the pick.
  const Vec3 p = transform().position();
  const auto cx = static_cast<std::int32_t>(std::lround(p.x * 2)), cz = static_cast<std::int32_t>(std::lround(p.z * 2));
  const std::uint32_t h = Mix(static_cast<std::uint32_t>(cx) * 0x9e3779b9U ^ Mix(static_cast<std::uint32_t>(cz)));
  picked_ = static_cast<int>(h % kids.size());
  for (int i = 0; i < static_cast<int>(kids.size()); ++i) kids[i]->gameObject().SetActive(i == picked_);
  Transform* shown = kids[picked_];
  const float u = static_cast<float>((h >> 8) & 0xffff) / 65535.0f;  // 0..1, apart from the pick
  if (turn) shown->SetLocalRotation(Quat::Euler(0, 360.0f * u, 0) * shown->localRotation());
  const float k = 1.0f + std::clamp(spread, 0.0f, 0.5f) * (2.0f * static_cast<float>((h >> 24) & 0xff) / 255.0f - 1.0f);
  shown->SetLocalScale(shown->localScale() * k);
}

void ModelVariant::Reflect(TypeBuilder<ModelVariant>& t) {
  t.Field("spread", &ModelVariant::spread).Field("turn", &ModelVariant::turn);
}

}  // namespace eng
