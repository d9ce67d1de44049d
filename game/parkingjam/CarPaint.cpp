/*
 * Parses the colour string on awakening and applies it to the named child's mesh renderer. A
 * string that does not parse logs a warning and leaves the paint alone; a missing child or
 * renderer is passed over silently.
 */
#include "game/parkingjam/CarPaint.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "engine/media/MeshRenderer.h"

namespace game {

std::optional<eng::Color> CarPaint::ParseColor(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
  char* end = nullptr;
  unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
  // Parsing stops at the first non-hex character, so "#12G456" is rejected here.
  if (!end || *end != '\0') return std::nullopt;
  // "#1E88E5" splits into 30, 136 and 229, giving about 0.118, 0.533 and 0.898.
  return eng::Color{((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1};
}

void CarPaint::Awake() {
  auto c = ParseColor(color);
  if (!c) {
    eng::Debug::LogWarning("CarPaint on '" + gameObject().name() + "': colour '" + color + "' is not #RRGGBB");
    return;
  }
  eng::Transform* t = transform().Find(body);
  if (!t) return;
  if (auto* r = t->gameObject().GetComponent<eng::MeshRenderer>()) r->SetColor(*c);
}

void CarPaint::Reflect(eng::TypeBuilder<CarPaint>& t) {
  t.Field("color", &CarPaint::color)
      .Field("body", &CarPaint::body);
}

}  // namespace game
