/*
 * Turns area names and rectangles into a NavMesh and answers agents' route requests from it. Awake
 * builds the mesh, then appends the surface to a process-wide list. Current scans that list in
 * wake order, and NavMeshAgent::CalculatePath asks the surface it returns. Edited fields have no
 * effect until Build runs again.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMeshAgent.h"

namespace eng {

namespace {
std::vector<Ref<NavMeshSurface>>& Surfaces() {
  // Never destroyed: a scene unloaded while the program exits still finds it.
  static auto* list = new std::vector<Ref<NavMeshSurface>>;
  return *list;
}
}  // namespace

void NavMeshSurface::Build() {
  // Starts from an empty mesh with default settings, so costs or polygons added directly through
  // mesh() are lost.
  mesh_ = NavMesh();
  for (const std::string& a : areas)
    if (mesh_.AddArea(a) < 0) Debug::LogError("NavMeshSurface on '" + gameObject().name() + "': area '" + a + "' cannot be added");
  for (size_t i = 0; i < rects.size(); ++i) {
    const NavRect& r = rects[i];
    std::string error;
    // The y of min and max is world z; r.y is the height.
    if (mesh_.AddRect(r.min.x, r.min.y, r.max.x, r.max.y, r.area, r.y, &error) < 0)
      Debug::LogError("NavMeshSurface on '" + gameObject().name() + "': rects[" + std::to_string(i) + "]: " + error);
  }
}

void NavMeshSurface::Awake() {
  Build();
  auto& list = Surfaces();
  // Empty refs are dropped only here; the others keep their wake order.
  std::erase_if(list, [](const Ref<NavMeshSurface>& s) { return !s; });
  list.push_back(this);
}

NavMeshSurface* NavMeshSurface::Current() {
  for (const Ref<NavMeshSurface>& s : Surfaces())
    if (s && s->isActiveAndEnabled()) return s.Get();
  return nullptr;
}

bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& out) const {
  out.Clear();
  NavMeshSurface* surface = NavMeshSurface::Current();
  if (!surface) return false;
  out = surface->mesh().CalculatePath(transform().position(), target, areaMask);
  // A partial path also counts as success.
  return out.status != NavMeshPathStatus::PathInvalid;
}

void NavRect::Reflect(TypeBuilder<NavRect>& t) {
  t.Field("area", &NavRect::area)
      .Field("min", &NavRect::min)
      .Field("max", &NavRect::max)
      .Field("y", &NavRect::y);
}

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("areas", &NavMeshSurface::areas)
      .Field("rects", &NavMeshSurface::rects)
      .Method("Build", &NavMeshSurface::Build);
}

}  // namespace eng
