/*
 * Checks a ModelShape's numbers, builds its mesh with the modelling kit and keeps each built mesh
 * for reuse. ModelLibrary::Id asks Problem first, then turns the shape into a text key; only a key
 * not seen before goes on to Build. Boxes and facades with a `fit` are laid out at their drawn
 * size in metres and then divided back by it, so the object's scale restores the intended
 * measures. The ids and meshes sit in one program-wide Library that only grows, so an id from Id
 * stays good for Get.
 */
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
  // Key text to id. An id is the mesh's index in `meshes` plus one, which leaves 0 free to mean no
  // mesh.
  std::map<std::string, std::uint32_t> ids;
  // Held by pointer so that a mesh stays at its address when the vector grows; Get hands out these
  // addresses.
  std::vector<std::unique_ptr<ModelMesh>> meshes;
};
Library& TheLibrary() {
  static auto* library = new Library;
  return *library;
}

// Two shapes share a mesh exactly when their keys match, so a field added to ModelShape must be
// written here too, or shapes differing only in it would get the same mesh. Fields the kind
// ignores count as well: two boxes with different seeds are built twice.
std::string Key(const ModelShape& s) {
  std::ostringstream k;
  // Nine significant digits tell any two floats apart. With the stream's usual six, 0.1234567 and
  // 0.1234568 would both be written 0.123457 and share a mesh.
  k.precision(9);
  k << static_cast<int>(s.kind) << '|' << s.bevel << '|' << s.tumble << '|' << s.size.x << ',' << s.size.y << ','
    << s.size.z << '|' << s.radius << '|' << s.inner << '|' << s.width << '|' << s.spokes << '|' << s.segments << '|'
    << s.arcs << '|';
  // The lists vary in length, so each station ends in ';' and each list in '|'. Without the '|', a
  // station moved from the end of `plan` to the start of `profile` would leave the key unchanged.
  for (const Vec3& v : s.side) k << v.x << ',' << v.y << ',' << v.z << ';';
  k << '|';
  for (const Vec2& v : s.plan) k << v.x << ',' << v.y << ';';
  k << '|';
  for (const Vec2& v : s.profile) k << v.x << ',' << v.y << ';';
  k << '|' << s.ridge << '|' << s.lumps << '|' << s.seed << '|' << s.pane.x << ',' << s.pane.y << '|' << s.bay.x << ','
    << s.bay.y << '|' << s.proud << '|' << s.door << '|' << s.fit.x << ',' << s.fit.y << ',' << s.fit.z;
  return k.str();
}

// NaN and infinity fail here as well as zero and negative sizes.
bool Positive(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z) && v.x > 0 && v.y > 0 && v.z > 0; }

// The box a Box or Facade is laid out in, in metres.
Vec3 MetricSize(const ModelShape& s) {
  // An all-zero fit means no fitting. Otherwise a 1 by 1 by 1 size with fit {20, 9, 12} is laid
  // out as 20 by 9 by 12 metres.
  if (s.fit == Vec3{}) return s.size;
  return {s.size.x * s.fit.x, s.size.y * s.fit.y, s.size.z * s.fit.z};
}

// Problem counts panes and Build lays them out from this same set of parameters, so the count that
// was checked belongs to the facade that gets built.
modelkit::FacadeParams FacadeOf(const ModelShape& s) {
  return {MetricSize(s), s.pane, s.bay, s.proud, s.door};
}

}  // namespace

// Returns the first rule broken. The bevel, arcs and fit rules hold for every kind, even None;
// after them only the fields the kind uses are looked at.
std::string ModelShape::Problem() const {
  // Finite has to be asked as well: every comparison with NaN is false, so the range tests alone
  // would let it through.
  if (!Finite(bevel) || bevel < 0 || bevel > 1) return "bevel must be 0 to 1";
  if (arcs < 0 || arcs > 8) return "arcs must be 0 to 8";
  // Only all three axes at zero count as unfitted. A fit such as {2, 0, 2} gets in here and is
  // refused, which keeps Unfit from dividing by zero.
  if (fit != Vec3{}) {
    if (kind != ModelKind::Box && kind != ModelKind::Facade) return "only a box or a facade is fitted to a scale";
    if (!Positive(fit) || fit.x > 1000 || fit.y > 1000 || fit.z > 1000) return "fit must be above 0 on every axis";
  }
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
        // Strictly increasing: two stations at the same z are refused too.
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
      // Only a ring has a hole to check; a rim shares the other limits and ignores `inner`.
      if (kind == ModelKind::Ring && (!Finite(inner) || inner <= 0 || inner >= radius))
        return "a ring's inner radius must be above 0 and below its radius";
      if (spokes < 0 || spokes > 12) return "spokes must be 0 to 12";
      if (segments < 6 || segments > 64) return "segments must be 6 to 64";
      return {};
    case ModelKind::Turned: {
      if (profile.size() < 2) return "a turned shape needs at least two profile stations [height, radius]";
      if (segments < 3 || segments > 64) return "segments must be 3 to 64";
      for (size_t i = 0; i < profile.size(); ++i) {
        const Vec2& p = profile[i];
        const std::string at = "profile station " + std::to_string(i);
        // The radius needs no fabs, as the next test refuses negative ones.
        if (!Finite(p.x) || !Finite(p.y) || std::fabs(p.x) > 1000 || p.y > 1000) return at + " is not a number";
        if (p.y < 0) return at + " has a radius below 0";
        // A zero radius closes the shape to a point, so [0, 0], [1, 0.5], [2, 0] passes, while a
        // zero at the middle station would be refused.
        if (p.y == 0 && i > 0 && i + 1 < profile.size()) return at + " has no radius (only the ends may)";
        // Equal heights are allowed and make a flat step, such as [1, 0.5] then [1, 0.3]; only an
        // exact repeat is refused below.
        if (i > 0 && p.x < profile[i - 1].x) return "profile stations must go from bottom to top (height not decreasing)";
        if (i > 0 && p == profile[i - 1]) return at + " repeats the one before";
      }
      // Heights never decrease by now, so equal ends mean that all stations lie at one height.
      if (profile.front().x == profile.back().x) return "a turned shape needs some height";
      return {};
    }
    case ModelKind::Roof:
      if (!Positive(size)) return "a roof needs a size above 0 on every axis";
      if (!Finite(ridge) || ridge < 0 || ridge > 1) return "ridge must be 0 to 1";
      return {};
    case ModelKind::Foliage:
      if (!Positive(size)) return "foliage needs a size above 0 on every axis";
      if (lumps < 1 || lumps > 6) return "lumps must be 1 to 6";
      return {};
    case ModelKind::Facade: {
      if (!Positive(size)) return "a facade needs a size above 0 on every axis";
      const Vec3 m = MetricSize(*this);
      // The limit is on the fitted size: a 10 m wall under a scale of 60 comes to 600 m and is
      // refused.
      if (m.x > 500 || m.y > 500 || m.z > 500) return "a facade is at most 500 m a side";
      if (!Finite(pane.x) || !Finite(pane.y) || pane.x <= 0 || pane.y <= 0) return "a facade's pane needs a size above 0";
      if (!Finite(bay.x) || !Finite(bay.y) || bay.x < 0.5f || bay.y < 1) return "a facade's bays are at least 0.5 m wide and 1 m high";
      // With bays 3 m wide a pane may be up to 2.7 m wide.
      if (pane.x > 0.9f * bay.x || pane.y > 0.9f * bay.y) return "a facade's pane must leave wall between bays";
      if (!Finite(proud) || proud <= 0 || proud > 1) return "proud must be above 0 and at most 1";
      // 4 vertices a pane, and indices are 16 bits.
      if (modelkit::FacadePaneCount(FacadeOf(*this)) > 16000) return "a facade this large has too many windows";
      return {};
    }
  }
  return "unknown kind";
}

namespace {

// A mesh laid out in metres drawn under the scale `fit`: positions shrunk back by it,
// normals by its inverse (the renderer's normal matrix undoes both).
ModelMesh Unfit(ModelMesh m, Vec3 fit) {
  // Without a fit the mesh was laid out at its own size and must not be divided by zero.
  if (fit == Vec3{}) return m;
  for (auto& v : m.vertices) {
    // Under a fit of 20 along X, a corner 0.1 m from the wall's end is stored 0.005 from it, and
    // drawing at scale 20 makes it 0.1 m again.
    v.position = {v.position.x / fit.x, v.position.y / fit.y, v.position.z / fit.z};
    // Multiplying changes a normal's length as well as its direction, hence the Normalized.
    v.normal = Vec3{v.normal.x * fit.x, v.normal.y * fit.y, v.normal.z * fit.z}.Normalized();
  }
  return m;
}

}  // namespace

// Runs Problem itself, so it may be called on an unchecked shape and then gives an empty mesh. The
// cases below rely on that check and test nothing again.
ModelMesh ModelShape::Build() const {
  if (kind == ModelKind::None || !Problem().empty()) return {};
  switch (kind) {
    case ModelKind::Loft: {
      modelkit::LoftParams p;
      for (const Vec3& s : side) p.side.push_back({s.x, s.y, s.z});
      for (const Vec2& s : plan) p.plan.push_back({s.x, s.y});
      p.bevel = bevel;
      p.tumble = tumble;
      // Zero leaves the default that LoftParams brings.
      if (arcs > 0) p.arcSegments = arcs;
      return modelkit::Loft(p);
    }
    // The bevel is applied to the box in metres, before Unfit shrinks it, so the rounding is not
    // stretched with the walls.
    case ModelKind::Box: return Unfit(modelkit::RoundedBox(MetricSize(*this), bevel, arcs > 0 ? arcs : 2), fit);
    case ModelKind::Turned: return modelkit::Turned(profile, segments);
    case ModelKind::Roof: return modelkit::Roof(size, ridge);
    case ModelKind::Foliage: return modelkit::Foliage(size, lumps, seed);
    case ModelKind::Facade: return Unfit(modelkit::Facade(FacadeOf(*this)), fit);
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
      .Field("arcs", &ModelShape::arcs)
      .Field("profile", &ModelShape::profile)
      .Field("ridge", &ModelShape::ridge)
      .Field("lumps", &ModelShape::lumps)
      .Field("seed", &ModelShape::seed)
      .Field("pane", &ModelShape::pane)
      .Field("bay", &ModelShape::bay)
      .Field("proud", &ModelShape::proud)
      .Field("door", &ModelShape::door)
      .Field("fit", &ModelShape::fit);
}

// A refused shape gets 0 and leaves no entry, so it is checked afresh on each call. Even a shape
// already built goes through Problem and Key, so callers do better to keep the id than to ask for
// it every frame.
std::uint32_t ModelLibrary::Id(const ModelShape& shape) {
  if (shape.kind == ModelKind::None || !shape.Problem().empty()) return 0;
  Library& lib = TheLibrary();
  const std::string key = Key(shape);
  auto it = lib.ids.find(key);
  if (it != lib.ids.end()) return it->second;
  lib.meshes.push_back(std::make_unique<ModelMesh>(shape.Build()));
  // Taken after the push, so the first mesh gets id 1 and Get finds it at index 0.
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
