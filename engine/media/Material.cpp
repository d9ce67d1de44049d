/*
 * Gives access to a material's fields by property name and derives its surface kind from the
 * material's own name. One property name serves the texture offset and scale, another the colour.
 * The getters and setters pass the name they are given through Check, which logs a warning on a
 * mismatch; a setter then changes nothing and a getter returns a neutral value.
 */
#include "engine/media/Material.h"

#include <cctype>
#include "engine/core/Reflection.h"

#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kColor = "_Color";

bool Check(const std::string& property, const char* expected, const Material& m) {
  // Each caller accepts a single name, so asking for the colour by "_MainTex" fails too, although
  // HasProperty knows that name.
  if (property == expected) return true;
  Debug::LogWarning("Material '" + m.name + "' doesn't have a property '" + property + "'");
  return false;
}
}  // namespace

bool Material::HasProperty(const std::string& p) { return p == kMainTex || p == kColor; }

void Material::SetTextureOffset(const std::string& p, Vec2 offset) {
  if (Check(p, kMainTex, *this)) mainTextureOffset = offset;
}
Vec2 Material::GetTextureOffset(const std::string& p) const {
  return Check(p, kMainTex, *this) ? mainTextureOffset : Vec2{};
}
void Material::SetTextureScale(const std::string& p, Vec2 scale) {
  if (Check(p, kMainTex, *this)) mainTextureScale = scale;
}
Vec2 Material::GetTextureScale(const std::string& p) const {
  // The fallback scale is 1 rather than 0, so a caller that multiplies by it changes nothing.
  return Check(p, kMainTex, *this) ? mainTextureScale : Vec2{1, 1};
}
void Material::SetColor(const std::string& p, Color c) {
  if (Check(p, kColor, *this)) color = c;
}
Color Material::GetColor(const std::string& p) const { return Check(p, kColor, *this) ? color : Color::White(); }

MaterialSurface Material::surface() const {
  struct Word {
    const char* prefix;
    MaterialSurface surface;
  };
  static constexpr Word kWords[] = {
      {"grass", MaterialSurface::Grass},     {"hill", MaterialSurface::Grass},     {"dirt", MaterialSurface::Dirt},
      {"sand", MaterialSurface::Dirt},       {"mud", MaterialSurface::Dirt},       {"trail", MaterialSurface::Dirt},
      {"asphalt", MaterialSurface::Asphalt}, {"road", MaterialSurface::Asphalt},   {"lot", MaterialSurface::Asphalt},
      {"tarmac", MaterialSurface::Asphalt},  {"sea", MaterialSurface::Water},      {"water", MaterialSurface::Water},
      {"pond", MaterialSurface::Water},      {"river", MaterialSurface::Water},    {"lake", MaterialSurface::Water}};
  std::string lower;
  for (char c : name) {
    // Only the leading letters count: "Grass_02" gives "grass", while a name that starts with a
    // digit or an underscore gives an empty word and ends as Plain.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The whole word must match, not just its beginning: "Road 3" is Asphalt but "Roadside" is
  // Plain.
  for (const Word& w : kWords)
    if (lower == w.prefix) return w.surface;
  return MaterialSurface::Plain;
}

void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("name", &Material::name)
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("mainTextureOffset", &Material::mainTextureOffset)
      .Field("mainTextureScale", &Material::mainTextureScale)
      .Field("unlit", &Material::unlit);
}

}  // namespace eng
