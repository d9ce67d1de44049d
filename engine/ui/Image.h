// A UI picture: a named sprite (or a plain colour patch) with an optional fill cut.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

/// Simple stretches the picture over the rect; Sliced keeps its corners at `sliceBorder`
/// and stretches only its edges and centre (rounded panels keep round corners).
enum class ImageType { Simple, Filled, Sliced };
/// How a Filled image is cut by its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial360 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

class Image final : public Graphic {
 public:
  static void Reflect(TypeBuilder<Image>& t);
  /// Picture name the renderer resolves; empty draws a plain colour patch.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  /// Sliced: how far the kept corners reach into the rect, in canvas units.
  float sliceBorder = 32;
  /// A soft drop shadow under the image reaching this far out (canvas units, a little more
  /// below than above); 0: none. Drawn as the renderer's "Shadow" picture, before the image.
  float shadow = 0;

  /// 0..1; only a Filled image shows it.
  float fillAmount() const;
  /// Clamped to 0..1 (a value that is not a number counts as 0).
  void SetFillAmount(float amount);

  /// A value read from a scene file is kept clamped too.
  void Awake() override { SetFillAmount(fillAmount_); }

 private:
  void Describe(UiDrawItem& item, float pixelScale) const override;
  float dropShadow() const override { return shadow; }
  float fillAmount_ = 1;
};

}  // namespace eng
