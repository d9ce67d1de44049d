#include "engine/media/ModelShape.h"

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Reflection.h"

namespace eng {
namespace {

bool Finite(float v) { return std::isfinite(v); }

// Built meshes live as long as the program (renderers of a scene that is unloading at exit
// may still ask), so the library is never destroyed.
struct Library {
  std::map<std::string, std::uint32_t> ids;
  std::vector<std::unique_ptr<ModelMesh>> meshes;
};
Library& TheLibrary() {
  static auto* library = new Library;
  return *library;
}

std::string Key(const ModelShape& s) {
  std::ostringstream k;
  k.precision(9);
  k << static_cast<int>(s.kind) << '|' << s.bevel << '|' << s.tumble << '|' << s.size.x << ',' << s.size.y << ','
    << s.size.z << '|' << s.radius << '|' << s.inner << '|' << s.width << '|' << s.spokes << '|' << s.segments << '|'
    << s.arcs << '|';
  for (const Vec3& v : s.side) k << v.x << ',' << v.y << ',' << v.z << ';';
  k << '|';
  for (const Vec2& v : s.plan) k << v.x << ',' << v.y << ';';
  return k.str();
}

}  // namespace

std::string ModelShape::Problem() const {
  if (!Finite(bevel) || bevel < 0 || bevel > 1) return "bevel must be 0 to 1";
  if (arcs < 0 || arcs > 8) return "arcs must be 0 to 8";
  switch (kind) {
    case ModelKind::None: return {};
    case ModelKind::Loft: {
      if (side.size() < 2) return "a loft needs at least two side stations [z, bottom, top]";
      if (plan.empty()) return "a loft needs at least one plan station [z, half width]";
      if (!Finite(tumble) || tumble < 0 || tumble > 0.6f) return "tumble must be 0 to 0.6";
      for (size_t i = 0; i < side.size(); ++i) {
        const Vec3& s = side[i];
        if (!Finite(s.x) || !Finite(s.y) || !Finite(s.z)) return "side station " + std::to_string(i) + " is not a number";
        if (s.z <= s.y) return "side station " + std::to_string(i) + " has its top not above its bottom";
        if (i > 0 && s.x <= side[i - 1].x) return "side stations must go from rear to front (z increasing)";
      }
      for (size_t i = 0; i < plan.size(); ++i) {
        const Vec2& s = plan[i];
        if (!Finite(s.x) || !Finite(s.y)) return "plan station " + std::to_string(i) + " is not a number";
        if (s.y <= 0) return "plan station " + std::to_string(i) + " has no width";
        if (i > 0 && s.x <= plan[i - 1].x) return "plan stations must go from rear to front (z increasing)";
      }
      return {};
    }
    case ModelKind::Box:
      if (!Finite(size.x) || !Finite(size.y) || !Finite(size.z) || size.x <= 0 || size.y <= 0 || size.z <= 0)
        return "a box needs a size above 0 on every axis";
      return {};
    case ModelKind::Ring:
    case ModelKind::Rim:
      if (!Finite(radius) || !Finite(width) || radius <= 0 || width <= 0 || radius > 100 || width > 100)
        return "a ring or rim needs a radius and a width above 0";
      if (kind == ModelKind::Ring && (!Finite(inner) || inner <= 0 || inner >= radius))
        return "a ring's inner radius must be above 0 and below its radius";
      if (spokes < 0 || spokes > 12) return "spokes must be 0 to 12";
      if (segments < 6 || segments > 64) return "segments must be 6 to 64";
      return {};
  }
  return "unknown kind";
}

ModelMesh ModelShape::Build() const {
  if (kind == ModelKind::None || !Problem().empty()) return {};
  switch (kind) {
    case ModelKind::Loft: {
      modelkit::LoftParams p;
      for (const Vec3& s : side) p.side.push_back({s.x, s.y, s.z});
      for (const Vec2& s : plan) p.plan.push_back({s.x, s.y});
      p.bevel = bevel;
      p.tumble = tumble;
      if (arcs > 0) p.arcSegments = arcs;
      return modelkit::Loft(p);
    }
    case ModelKind::Box: return modelkit::RoundedBox(size, bevel, arcs > 0 ? arcs : 2);
    case ModelKind::Ring: return modelkit::Ring(radius, inner, width, bevel, segments);
    case ModelKind::Rim: return modelkit::Rim(radius, width, spokes, segments);
    case ModelKind::None: break;
  }
  return {};
}

void ModelShape::Reflect(TypeBuilder<ModelShape>& t) {
  t.Field("kind", &ModelShape::kind)
      .Field("side", &ModelShape::side)
      .Field("plan", &ModelShape::plan)
      .Field("bevel", &ModelShape::bevel)
      .Field("tumble", &ModelShape::tumble)
      .Field("size", &ModelShape::size)
      .Field("radius", &ModelShape::radius)
      .Field("inner", &ModelShape::inner)
      .Field("width", &ModelShape::width)
      .Field("spokes", &ModelShape::spokes)
      .Field("segments", &ModelShape::segments)
      .Field("arcs", &ModelShape::arcs);
}

std::uint32_t ModelLibrary::Id(const ModelShape& shape) {
  if (shape.kind == ModelKind::None || !shape.Problem().empty()) return 0;
  Library& lib = TheLibrary();
  const std::string key = Key(shape);
  auto it = lib.ids.find(key);
  if (it != lib.ids.end()) return it->second;
  lib.meshes.push_back(std::make_unique<ModelMesh>(shape.Build()));
  const auto id = static_cast<std::uint32_t>(lib.meshes.size());
  lib.ids.emplace(key, id);
  return id;
}

const ModelMesh* ModelLibrary::Get(std::uint32_t id) {
  Library& lib = TheLibrary();
  if (id == 0 || id > lib.meshes.size()) return nullptr;
  return lib.meshes[id - 1].get();
}

}  // namespace eng
