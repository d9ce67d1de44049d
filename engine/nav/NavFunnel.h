// String pulling: turns a corridor of portals into the shortest line of corners through it.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// One gap the route passes through; left and right as seen walking along the route.
struct NavPortal {
  Vec3 left;
  Vec3 right;
};

class NavFunnel {
 public:
  /// `portals` starts with (start, start) and ends with (end, end). Returns the corners from
  /// start to end; corners in between are portal end points, so they sit exactly on the
  /// obstacle corners. Corners lying on the straight line between their neighbours are dropped.
  static std::vector<Vec3> StringPull(std::span<const NavPortal> portals);
};

}  // namespace eng
