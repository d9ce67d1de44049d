// Walkable ground as convex polygons with named areas: authoring, neighbours, nearest point, routes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPolygon.h"

namespace eng {

class NavMesh {
 public:
  static constexpr int kMaxAreas = 32;
  /// Mask with every area bit set.
  static constexpr int AllAreas = -1;
  /// Area 0, always present.
  static constexpr std::string_view kWalkable = "Walkable";

  explicit NavMesh(NavMeshSettings settings = {});

  // --- areas ---------------------------------------------------------------------------
  /// Index of the area with this name, registering it if new; -1 when the name is empty or
  /// all 32 areas are taken.
  int AddArea(std::string_view name);
  /// Index of the named area, -1 if the mesh has no such area.
  int GetAreaFromName(std::string_view name) const;
  /// `1 << GetAreaFromName(name)`, or 0 when the area is unknown.
  int GetAreaMask(std::string_view name) const;
  int AreaCount() const { return static_cast<int>(areaNames_.size()); }
  const std::string& GetAreaName(int area) const;
  /// Cost factor of walking one unit inside the area (default 1). Costs below 1 are
  /// refused (returns false) so the route search stays exact.
  bool SetAreaCost(int area, float cost);
  float GetAreaCost(int area) const;

  // --- authoring -----------------------------------------------------------------------
  /// Adds a convex polygon (either winding). The area is registered if new. Returns the
  /// polygon index, or -1 with a reason in `error` (e.g. "not convex at point 3").
  /// Neighbours are linked at once, also along edges that overlap only in part.
  int AddPolygon(std::span<const Vec3> points, std::string_view area = kWalkable,
                 std::string* error = nullptr);
  /// Adds an axis-aligned rectangle at height `y`.
  int AddRect(float minX, float minZ, float maxX, float maxZ, std::string_view area = kWalkable,
              float y = 0, std::string* error = nullptr);
  /// Removes all polygons; areas and costs stay.
  void ClearPolygons();

  // --- inspection ----------------------------------------------------------------------
  int PolygonCount() const { return static_cast<int>(polygons_.size()); }
  const NavPolygon& GetPolygon(int index) const;
  const NavMeshSettings& Settings() const { return settings_; }
  bool InMask(int polygon, int areaMask) const;

  // --- queries -------------------------------------------------------------------------
  /// Nearest point (3D distance) on the polygons whose area is in `areaMask`, if one lies
  /// within `maxDistance` of `point`.
  std::optional<NavMeshHit> SamplePosition(Vec3 point, float maxDistance, int areaMask) const;
  /// Route from `from` to `to` over polygons whose area is in `areaMask`. Both ends are
  /// snapped onto the mesh (up to Settings().snapDistance away, else the path is invalid).
  /// The first corner is the snapped start, the last the snapped end (or, for a partial
  /// path, the reachable point closest to the end).
  NavMeshPath CalculatePath(Vec3 from, Vec3 to, int areaMask) const;

  /// Like SamplePosition, but a point above or below the polygon it snaps to keeps its X/Z.
  std::optional<NavMeshHit> SnapToMesh(Vec3 point, float maxDistance, int areaMask) const;
  /// Nearest point of one polygon to `point` (3D).
  Vec3 ClosestPointOnPolygon(int polygon, Vec3 point) const;
  /// Whether `point` lies inside the polygon seen from above.
  bool ContainsXZ(int polygon, Vec3 point) const;
  /// Height of the polygon's surface at the X/Z of `point` (which should lie inside it).
  float HeightAt(int polygon, Vec3 point) const;

 private:
  void LinkNewPolygon(int index);
  void TryLink(int p, int edgeP, int q, int edgeQ);

  NavMeshSettings settings_;
  std::vector<std::string> areaNames_;
  std::array<float, kMaxAreas> areaCosts_{};
  std::vector<NavPolygon> polygons_;
};

}  // namespace eng
