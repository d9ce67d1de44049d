/*
 * Turns short layout notations from scene entries into plain layout fields, and answers size and
 * screen queries through UiLayout. ExpandShorthand parses margins and sizes with Numbers, looks
 * anchor names up in kAnchors, collects the derived fields as JSON and merges them with the
 * entry's other keys. The stretch form runs Stretch on a temporary object, so scene files and code
 * share the same arithmetic.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace eng {

// The pivot sits in the middle, so uneven insets shift it by half their difference. In a parent
// 200 wide, left 10 and right 30 give sizeDelta.x -40 and anchoredPosition.x -10: the rect runs
// from 10 to 170.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

namespace {

// A bare number passes whatever `sizes` holds; callers recognise it by out.size() being 1. After a
// failure `out` may be partly filled, so use it only when the result is true.
bool Numbers(const Json& j, std::initializer_list<size_t> sizes, std::vector<float>& out) {
  out.clear();
  if (j.is_number()) {
    out.push_back(j.get<float>());
    return true;
  }
  if (!j.is_array() || std::find(sizes.begin(), sizes.end(), j.size()) == sizes.end()) return false;
  for (const Json& e : j) {
    if (!e.is_number()) return false;
    out.push_back(e.get<float>());
  }
  return true;
}

struct AnchorName {
  const char* name;
  Vec2 point;
  int bar;  // 0 a point; 1 a horizontal bar (top, bottom); 2 a vertical bar (left, right)
};

constexpr AnchorName kAnchors[] = {
    {"TopLeft", {0, 1}, 0},       {"Top", {0.5f, 1}, 0},        {"TopRight", {1, 1}, 0},
    {"Left", {0, 0.5f}, 0},       {"Center", {0.5f, 0.5f}, 0},  {"Right", {1, 0.5f}, 0},
    {"BottomLeft", {0, 0}, 0},    {"Bottom", {0.5f, 0}, 0},     {"BottomRight", {1, 0}, 0},
    {"TopStretch", {0.5f, 1}, 1}, {"BottomStretch", {0.5f, 0}, 1},
    {"LeftStretch", {0, 0.5f}, 2}, {"RightStretch", {1, 0.5f}, 2},
};

// + 0.0f: a zero margin gives 0, not -0 (which a written file would read back as 0).
Json Pair(float x, float y) { return Json::array({detail::FloatForJson(x + 0.0f), detail::FloatForJson(y + 0.0f)}); }

}  // namespace

// `expanded` is written only once every check has passed. An entry without a shorthand returns
// true and leaves it untouched.
bool RectTransform::ExpandShorthand(const Json& entry, Json& expanded, std::string& error) {
  bool stretch = entry.contains("stretch");
  bool anchor = entry.contains("anchor");
  if (!stretch && !anchor) {
    for (const char* k : {"size", "margin"})
      if (entry.contains(k)) {
        error = std::string("'") + k + "' needs an \"anchor\"";
        return false;
      }
    return true;
  }
  if (stretch && anchor) {
    error = "'stretch' and 'anchor' exclude each other";
    return false;
  }
  Json fields = Json::object();
  std::vector<float> m;
  if (stretch) {
    const Json& s = entry["stretch"];
    if (s.is_boolean() && s.get<bool>()) m = {0};
    else if (!Numbers(s, {2, 4}, m)) {
      error = "'stretch' takes true, a margin or [left, bottom, right, top], not " + s.dump();
      return false;
    }
    // Two values are sides, then bottom and top: [10, 5] insets left and right by 10, bottom and
    // top by 5.
    float l = m[0], b = m.size() > 1 ? m[1] : m[0];
    float r = m.size() == 4 ? m[2] : l, t = m.size() == 4 ? m[3] : b;
    RectTransform rt;
    rt.Stretch(l, b, r, t);
    fields["anchorMin"] = Pair(0, 0);
    fields["anchorMax"] = Pair(1, 1);
    fields["pivot"] = Pair(0.5f, 0.5f);
    fields["anchoredPosition"] = Pair(rt.anchoredPosition.x, rt.anchoredPosition.y);
    fields["sizeDelta"] = Pair(rt.sizeDelta.x, rt.sizeDelta.y);
  } else {
    const Json& a = entry["anchor"];
    const AnchorName* found = nullptr;
    for (const AnchorName& n : kAnchors)
      if (a.is_string() && a.get<std::string>() == n.name) found = &n;
    if (!found) {
      error = "unknown anchor " + a.dump() + " (corners, edges, \"Center\" or \"TopStretch\"-like bars)";
      return false;
    }
    Vec2 p = found->point;
    std::vector<float> size{100, 100}, margin{0, 0};
    if (entry.contains("margin")) {
      if (!Numbers(entry["margin"], {2}, margin)) {
        error = "'margin' takes a number or [x, y]";
        return false;
      }
      if (margin.size() == 1) margin.push_back(margin[0]);
    }
    if (entry.contains("size") && !Numbers(entry["size"], {2}, size)) {
      error = "'size' takes [width, height] (a bar: its thickness)";
      return false;
    }
    // Positive offsets point right and up, so only an anchor at 1 needs its sign turned: margin 20
    // gives (-20, -20) at TopRight and (20, 20) at BottomLeft. On a centred axis the margin is a
    // plain shift right or up.
    auto inward = [](float anchor) { return anchor == 1 ? -1.0f : 1.0f; };
    if (found->bar == 0) {
      if (size.size() != 2) {
        error = "'size' of a pinned rect is [width, height]";
        return false;
      }
      fields["anchorMin"] = Pair(p.x, p.y);
      fields["anchorMax"] = Pair(p.x, p.y);
      fields["pivot"] = Pair(p.x, p.y);
      fields["anchoredPosition"] = Pair(margin[0] * inward(p.x), margin[1] * inward(p.y));
      fields["sizeDelta"] = Pair(size[0], size[1]);
    } else {
      // The two-number default passes when no size is written, which makes such a bar 100 thick.
      if (size.size() != 1 && entry.contains("size")) {
        error = "'size' of a bar is its thickness";
        return false;
      }
      float thick = size[0];
      float sides = margin[0], edge = margin[1];
      // TopStretch with margin [10, 5] and size 40 gives sizeDelta (-20, 40), the side margin
      // counted once per end, and anchoredPosition (0, -5).
      if (found->bar == 1) {
        fields["anchorMin"] = Pair(0, p.y);
        fields["anchorMax"] = Pair(1, p.y);
        fields["pivot"] = Pair(0.5f, p.y);
        fields["anchoredPosition"] = Pair(0, edge * inward(p.y));
        fields["sizeDelta"] = Pair(-2 * sides, thick);
      } else {
        fields["anchorMin"] = Pair(p.x, 0);
        fields["anchorMax"] = Pair(p.x, 1);
        fields["pivot"] = Pair(p.x, 0.5f);
        fields["anchoredPosition"] = Pair(edge * inward(p.x), 0);
        fields["sizeDelta"] = Pair(thick, -2 * sides);
      }
    }
  }
  expanded = Json::object();
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& k = it.key();
    if (k == "stretch" || k == "anchor" || k == "size" || k == "margin") continue;
    expanded[k] = it.value();
  }
  // Written fields are already in place, so derived ones only fill gaps.
  for (auto it = fields.begin(); it != fields.end(); ++it)
    if (!expanded.contains(it.key())) expanded[it.key()] = it.value();
  return true;
}

std::optional<UiRect> RectTransform::screenRect() const { return UiLayout::ScreenRectOf(gameObject()); }

// Without an active canvas there is no frame; the sizeDelta returned then is the whole size only
// if the anchors coincide.
Vec2 RectTransform::rectSize() const {
  auto f = UiLayout::FrameOf(gameObject());
  return f ? f->size : sizeDelta;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace eng
