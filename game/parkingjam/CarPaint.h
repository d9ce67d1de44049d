// Paints a car's body in the colour its level gives it ("#RRGGBB").
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CarPaint : public eng::Component {
 public:
  static void Reflect(eng::TypeBuilder<CarPaint>& t);
  std::string color = "#FFFFFF";
  /// Name of the child whose renderer carries the body colour.
  std::string body = "Body";

  void Awake() override;
  static std::optional<eng::Color> ParseColor(const std::string& hex);
};

}  // namespace game
