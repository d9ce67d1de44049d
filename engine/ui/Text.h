// A UI text: string, colour, font size in canvas units and alignment inside its rect.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text final : public Graphic {
 public:
  static void Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing);
  }
  Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines at word boundaries to fit the rect's width.
  bool wrap = true;
  float lineSpacing = 1;

  /// 0 left, 1 centre, 2 right.
  int horizontalAlignment() const { return static_cast<int>(alignment) % 3; }
  /// 0 top, 1 middle, 2 bottom.
  int verticalAlignment() const { return static_cast<int>(alignment) / 3; }

 private:
  void Describe(UiDrawItem& item, float pixelScale) const override;
};

}  // namespace eng
