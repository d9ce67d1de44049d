/*
 * Stores the points of a line and hands them out in world space. The points stay in whichever
 * space useWorldSpace names, and worldPositions converts them only when asked, so a moved object
 * needs no update here. Enabling and disabling keep the shared list behind All current.
 */
#include "engine/media/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/MediaLists.h"

namespace eng {

// A negative count is taken as 0; cast directly to size_t, -1 would become a huge size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer on '" + gameObject().name() + "': position index " + std::to_string(index) +
                    " is outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // A read outside the range gives a default point without the error that SetPosition logs.
  return index >= 0 && index < positionCount() ? positions[index] : Vec3{};
}

std::vector<Vec3> LineRenderer::worldPositions() const {
  if (useWorldSpace) return positions;
  // The matrix is fetched once and used for all points of this call.
  Mat4 m = transform().localToWorldMatrix();
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(m.MultiplyPoint(p));
  return out;
}

std::vector<LineRenderer*> LineRenderer::All() { return MediaLists::lineRenderers.Items(); }

void LineRenderer::OnEnable() { MediaLists::lineRenderers.Add(this); }
void LineRenderer::OnDisable() { MediaLists::lineRenderers.Remove(this); }

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

}  // namespace eng
