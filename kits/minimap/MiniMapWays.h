// The ground's ways on the corner map: the pieces of paving (roads, trails, runways, decks)
// and the ponds of the loaded scenes, drawn under the markers as overlapping round dabs in
// each layer's colour. UI rects do not turn, and the map turns with the player, so a way is
// laid as rows of dots rather than one rotated bar.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace eng {
class Transform;
}

namespace kits {

class MiniMap;

/// One kind of ground the map draws: the meshes whose first material is `material`.
struct MiniMapLayer {
  static constexpr bool kIsRecord = true;
  static void Reflect(eng::TypeBuilder<MiniMapLayer>& t);
  std::string material;
  eng::Color color{0.8f, 0.8f, 0.8f, 1};
};

class MiniMapWays {
 public:
  /// Most dabs drawn in one frame; a map showing more leaves the rest out.
  static constexpr int kMaxDabs = 1200;
  /// Dab diameters in canvas units: a wide piece is filled with rows of the largest, a thin
  /// one (far zoomed out) is still a visible line of the smallest.
  static constexpr float kMaxDab = 14, kMinDab = 3;

  /// Finds the pieces of `layers` among the meshes drawn now (boxes and discs).
  void Gather(const std::vector<MiniMapLayer>& layers);
  /// Lays the dabs of the pieces within the map's rim, as children of `map`'s first child
  /// (created on first use so that every marker draws above the ways).
  void Draw(MiniMap& map, float rim);
  /// Hides every dab (the map has no target).
  void Hide();

  int pieceCount() const { return static_cast<int>(pieces_.size()); }
  /// Dabs drawn in the last frame.
  int dabCount() const { return shown_; }

 private:
  struct Piece {
    eng::Ref<eng::GameObject> object;
    bool disc = false;
    eng::Color color;
  };
  void Dab(eng::Vec2 at, float size, eng::Color color, float rim);

  std::vector<Piece> pieces_;
  eng::Ref<eng::GameObject> layer_;
  std::vector<eng::Ref<eng::GameObject>> dabs_;
  int used_ = 0;   // dabs placed so far this frame
  int shown_ = 0;  // dabs left active after the last frame
};

}  // namespace kits
