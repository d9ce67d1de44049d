/*
 * Turns matching boxes and cylinders of the scene into rows of round UI images on the corner map.
 * Gather picks the pieces by their first material and remembers object, shape and colour; Draw
 * then reads each piece's current transform and lays it out through Dab, so a piece that moves is
 * followed without gathering again. The images form a pool that only grows: used_ counts those
 * placed in the running pass, shown_ those the previous pass left active.
 */
#include "kits/minimap/MiniMapWays.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/media/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MiniMap.h"

namespace kits {

void MiniMapLayer::Reflect(eng::TypeBuilder<MiniMapLayer>& t) {
  t.Field("material", &MiniMapLayer::material).Field("color", &MiniMapLayer::color);
}

// Clearing comes before the empty check, so a map without layers ends up with no pieces. Colours
// are copied into the pieces, so a changed layer colour shows only after the next call.
void MiniMapWays::Gather(const std::vector<MiniMapLayer>& layers) {
  pieces_.clear();
  if (layers.empty()) return;
  for (eng::MeshRenderer* r : eng::MeshRenderer::All()) {
    if (r->mesh != eng::PrimitiveMesh::Cube && r->mesh != eng::PrimitiveMesh::Cylinder) continue;
    const auto& materials = r->sharedMaterials();
    if (materials.empty()) continue;
    // With two layers naming the same material, the earlier one wins.
    auto layer = std::find_if(layers.begin(), layers.end(),
                              [&](const MiniMapLayer& l) { return l.material == materials[0].name; });
    if (layer == layers.end()) continue;
    pieces_.push_back({&r->gameObject(), r->mesh == eng::PrimitiveMesh::Cylinder, layer->color});
  }
}

// A dab is dropped unless its whole circle fits inside the rim: with rim 100 and size 14 the
// centre may lie at most 93 out.
void MiniMapWays::Dab(eng::Vec2 at, float size, eng::Color color, float rim) {
  if (used_ >= kMaxDabs || at.Magnitude() + size * 0.5f > rim) return;
  if (used_ == static_cast<int>(dabs_.size())) {
    eng::GameObject* go = eng::GameObject::CreateIn(layer_->scene(), "Dab");
    go->transform().SetParent(&layer_->transform(), false);
    go->AddComponent<eng::RectTransform>();
    auto* img = go->AddComponent<eng::Image>();
    img->sprite = "Circle";
    img->raycastTarget = false;
    dabs_.push_back(go);
  }
  // The slot is used up even if its object has been destroyed, which leaves a gap instead of
  // shifting later dabs.
  eng::GameObject* go = dabs_[static_cast<size_t>(used_++)].Get();
  if (!go) return;
  auto* rt = go->GetComponent<eng::RectTransform>();
  rt->anchoredPosition = at;
  rt->sizeDelta = {size, size};
  go->GetComponent<eng::Image>()->color = color;
  if (!go->activeSelf()) go->SetActive(true);
}

void MiniMapWays::Draw(MiniMap& map, float rim) {
  if (!layer_) {
    eng::GameObject* go = eng::GameObject::CreateIn(map.gameObject().scene(), "Ways");
    go->transform().SetParent(&map.transform(), false);
    go->transform().SetAsFirstSibling();
    go->AddComponent<eng::RectTransform>()->sizeDelta = {0, 0};
    layer_ = go;
  }
  used_ = 0;
  for (const Piece& piece : pieces_) {
    eng::GameObject* go = piece.object.Get();
    if (!go || !go->activeInHierarchy()) continue;
    const eng::Transform& t = go->transform();
    const eng::Vec3 centre = t.position(), scale = t.lossyScale();
    const eng::Vec2 c = map.MapPoint(centre);
    // The piece's half axes on the map (its local X and Z, the ground plane of a box or disc).
    const eng::Vec2 ax = map.MapPoint(centre + t.rotation() * eng::Vec3{0.5f * scale.x, 0, 0}) - c;
    const eng::Vec2 az = map.MapPoint(centre + t.rotation() * eng::Vec3{0, 0, 0.5f * scale.z}) - c;
    const float lx = ax.Magnitude(), lz = az.Magnitude();
    // No corner lies farther from the centre than lx + lz, so this never skips a box that reaches
    // inside the rim.
    if (c.Magnitude() - (lx + lz) > rim) continue;  // wholly beyond the rim
    if (piece.disc) {
      const float d = std::clamp(2 * lx, kMinDab, kMaxDab);
      const float reach = std::max(0.0f, lx - d * 0.5f);
      // A disc up to kMaxDab wide has no reach left and becomes one dab: lx 5 gives d 10, reach 0,
      // n 1. The n > 1 tests below keep that case from dividing by zero.
      const int n = reach > 0 ? static_cast<int>(std::ceil(2 * reach / (0.7f * d))) + 1 : 1;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const float u = n > 1 ? -reach + 2 * reach * i / (n - 1) : 0;
          const float v = n > 1 ? -reach + 2 * reach * j / (n - 1) : 0;
          if (u * u + v * v <= reach * reach + 1e-3f) Dab(c + eng::Vec2{u, v}, d, piece.color, rim);
        }
      continue;
    }
    // Along the longer axis in steps of half a dab, across it in rows three quarters of a dab
    // apart, so the round dabs close into one band with barely scalloped edges.
    const bool xLong = lx >= lz;
    const eng::Vec2 along = xLong ? ax : az, across = xLong ? az : ax;
    const float halfLength = std::max(lx, lz), halfWidth = std::min(lx, lz);
    if (halfLength <= 0) continue;
    const float d = std::clamp(2 * halfWidth, kMinDab, kMaxDab);
    const float reachAlong = std::max(0.0f, halfLength - d * 0.5f), reachAcross = std::max(0.0f, halfWidth - d * 0.5f);
    // A band with half length 30 and half width 5 gets d 10, reachAlong 25 and m = 50 / 5 + 1 = 11
    // dabs in a single row. At half width 20, d is capped at 14, reachAcross is 13 and n = ceil(26
    // / 10.5) + 1 = 4 rows.
    const int m = reachAlong > 0 ? static_cast<int>(std::ceil(2 * reachAlong / (0.5f * d))) + 1 : 1;
    const int n = reachAcross > 0 ? static_cast<int>(std::ceil(2 * reachAcross / (0.75f * d))) + 1 : 1;
    const eng::Vec2 ua = along * (1 / halfLength);
    const eng::Vec2 uc = halfWidth > 0 ? across * (1 / halfWidth) : eng::Vec2{0, 0};
    for (int i = 0; i < m; ++i) {
      const float s = m > 1 ? -reachAlong + 2 * reachAlong * i / (m - 1) : 0;
      const eng::Vec2 row = c + ua * s;
      if (row.Magnitude() - halfWidth > rim) continue;
      for (int j = 0; j < n; ++j) {
        const float w = n > 1 ? -reachAcross + 2 * reachAcross * j / (n - 1) : 0;
        Dab(row + uc * w, d, piece.color, rim);
      }
    }
  }
  // Active dabs are the first shown_ of the pool, so only the surplus needs hiding: after 300
  // dabs, a frame with 250 switches off 250 to 299.
  for (int i = used_; i < shown_; ++i)
    if (eng::GameObject* go = dabs_[static_cast<size_t>(i)].Get()) go->SetActive(false);
  shown_ = used_;
}

void MiniMapWays::Hide() {
  for (int i = 0; i < shown_; ++i)
    if (eng::GameObject* go = dabs_[static_cast<size_t>(i)].Get()) go->SetActive(false);
  shown_ = 0;
}

}  // namespace kits
