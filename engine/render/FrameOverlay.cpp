/*
 * Keeps the latest frame times in a ring buffer and turns them into a panel with a bar graph and a
 * line of text. Record overwrites the oldest entry once the ring is full; AppendTo only reads the
 * ring and adds quads and text to the caller's list, doing nothing while hidden.
 */
#include "engine/render/FrameOverlay.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void FrameOverlay::Record(double seconds) {
  times_[next_] = static_cast<float>(seconds);
  next_ = (next_ + 1) % kHistory;
  count_ = std::min(count_ + 1, kHistory);
}

double FrameOverlay::AverageSeconds() const {
  if (count_ == 0) return 0;
  double sum = 0;
  // Until the ring wraps, the filled slots are 0 to count_ - 1, and afterwards all of them, so
  // storage order does not matter here.
  for (int i = 0; i < count_; ++i) sum += times_[i];
  return sum / count_;
}

double FrameOverlay::WorstSeconds() const {
  return count_ ? *std::max_element(times_.begin(), times_.begin() + count_) : 0;
}

void FrameOverlay::AppendTo(RenderList& list, int width, int height) const {
  if (!visible_ || width <= 0 || height <= 0) return;
  // A shorter side of 1080 gives 1.5; 360 would give 0.5 and is raised to 0.6.
  const float scale = std::clamp(static_cast<float>(std::min(width, height)) / 720.0f, 0.6f, 3.0f);
  const float pw = 260 * scale, ph = 96 * scale, margin = 8 * scale;
  const DrawRect panel{margin, height - margin - ph, pw, ph};
  UiQuadDraw bg;
  bg.rect = panel;
  bg.color = {0, 0, 0, 0.6f};
  list.AddQuad(bg);

  // Bars of the last frames, oldest on the left; 33 ms fills the graph, the line marks 16.7 ms.
  const float gx = panel.x + 6 * scale, gy = panel.y + 6 * scale, gw = pw - 12 * scale, gh = 50 * scale;
  const float barW = gw / kHistory;
  for (int i = 0; i < count_; ++i) {
    // Adding kHistory keeps the remainder from going negative when next_ is smaller than count_.
    int idx = (next_ - count_ + i + kHistory) % kHistory;
    float ms = times_[idx] * 1000.0f;
    UiQuadDraw bar;
    bar.rect = {gx + (kHistory - count_ + i) * barW, gy, std::max(1.0f, barW), gh * std::min(ms / 33.3f, 1.0f)};
    // The limits sit slightly above 16.7 and 33.3 ms, so small timing jitter does not change a
    // bar's colour.
    bar.color = ms <= 17.5f ? Color{0.3f, 0.9f, 0.4f, 0.9f} : ms <= 34 ? Color{1, 0.8f, 0.2f, 0.9f} : Color{1, 0.3f, 0.25f, 0.9f};
    list.AddQuad(bar);
  }
  UiQuadDraw line;
  line.rect = {gx, gy + gh * 0.5f, gw, std::max(1.0f, scale)};
  line.color = {1, 1, 1, 0.5f};
  list.AddQuad(line);

  const double avg = AverageSeconds();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.1f ms  %.0f fps  worst %.1f ms", avg * 1000.0, avg > 0 ? 1.0 / avg : 0.0,
                WorstSeconds() * 1000.0);
  UiTextDraw t;
  t.text = buf;
  t.rect = {panel.x + 6 * scale, gy + gh, pw - 12 * scale, ph - gh - 12 * scale};
  t.fontSize = 17 * scale;
  t.color = Color::White();
  t.vAlign = UiTextVAlign::Middle;
  t.wrap = false;
  list.AddText(t);
}

}  // namespace eng
