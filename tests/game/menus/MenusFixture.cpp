/*
 * Starts, drives and clears away one headless run of the app for each test. SetUp registers the
 * types and picks a data folder, then Launch resets the run's state, builds the harness and
 * installs the recording services; Relaunch repeats Launch on the same folder. Scripts go through
 * TryRun, which hands the result back, or Run, which asserts it. Count and Events search the
 * recorders' call lists, while DrawnRect and DrawnTextBox work from the UI draw items.
 */
#include "MenusFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/RegisterEngine.h"
#include "engine/core/Application.h"
#include "engine/core/BuildList.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiDrawItems.h"
#include "game/RegisterGame.h"
#include "game/core/KVR_CrossPromotion.h"
#include "game/core/StartUp.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/KVR_AdsManager.h"
#include "kits/RegisterKits.h"
#include "kits/ads/IAdService.h"
#include "kits/analytics/IAnalyticsService.h"

namespace menustest {

namespace {

/// The game's own build list (assets/scenes/buildlist.json), so the tests load the screens at
/// the indices the game gives them.
std::vector<eng::SceneEntry> BuildList() {
  std::vector<eng::SceneEntry> list;
  std::string error;
  // A fatal assertion needs a void function, so the error is recorded and the list is returned as
  // it stands.
  if (!eng::ReadBuildList(eng::BuildListPath(), list, error)) ADD_FAILURE() << error;
  return list;
}

}  // namespace

void MenusTest::SetUp() {
  eng::RegisterEngineTypes();
  kits::RegisterKitTypes();
  game::RegisterGameTypes();
  std::random_device rd;
  // Random numbers in the name keep test processes that run side by side out of each other's
  // folders.
  dataDir_ = (std::filesystem::temp_directory_path() / ("menus-test-" + std::to_string(rd()) + std::to_string(rd()))).string();
  Launch();
}

void MenusTest::Launch() {
  // The old harness goes before the resets, so no scene of the last run is alive while its state
  // is cleared.
  h.reset();
  game::StartNewRun();
  game::KVR_CrossPromotion::ResetForNewRun();
  game::KVR_AdsManager::ResetForNewRun();
  game::AnalyticsManager::ResetForNewRun();
  eng::HarnessOptions o;
  o.dataDir = dataDir_;
  o.echoLog = std::getenv("MENUS_ECHO") != nullptr;
  o.scenes = BuildList();
  h = std::make_unique<eng::Harness>(o);
  eng::PlayerPrefs::Reload();
  // New recorders on every launch: counts start at zero, and pointers taken before a Relaunch must
  // not be used after it.
  ads = kits::AdService::InstallNew<kits::RecordingAdService>();
  analytics = kits::AnalyticsService::InstallNew<kits::RecordingAnalyticsService>();
  game::AnalyticsManager::OnCheckCompleted(kits::DependencyStatus::Available);
}

void MenusTest::Relaunch() { Launch(); }

void MenusTest::TearDown() {
  // Destroyed while the services are still installed, in case scene objects use them on their way
  // out.
  h.reset();
  kits::AdService::Remove();
  kits::AnalyticsService::Remove();
  game::AnalyticsManager::ResetForNewRun();
  std::error_code ec;
  // The error code overload does not throw, so a folder that cannot be removed does not fail the
  // test.
  std::filesystem::remove_all(dataDir_, ec);
}

void MenusTest::Load(const std::string& scene) { ASSERT_TRUE(h->LoadScene(scene)) << scene; }

eng::ScriptResult MenusTest::TryRun(const std::string& script) { return eng::ScriptRunner(*h).Run(script, "test"); }

void MenusTest::Run(const std::string& script) {
  eng::ScriptResult r = TryRun(script);
  // Ends only Run itself; the calling test carries on after the recorded failure.
  ASSERT_TRUE(r.ok) << r.message;
}

int MenusTest::Count(const std::string& adCall) const {
  return static_cast<int>(std::count(ads->calls.begin(), ads->calls.end(), adCall));
}

int MenusTest::Events(const std::string& name) const {
  return static_cast<int>(std::count_if(analytics->calls.begin(), analytics->calls.end(), [&](const std::string& c) {
    // Matches at position 0 only, and the closing space keeps a name from matching longer ones
    // that begin with it.
    return c.rfind("LogEvent " + name + " ", 0) == 0;
  }));
}

namespace {

// The result points into the caller's items, so that vector must outlive it.
const eng::UiDrawItem* DrawnItem(eng::Harness& h, const std::string& path, std::vector<eng::UiDrawItem>& items) {
  eng::GameObject* o = h.Find(path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  eng::CollectUiDrawItems(items);
  for (const eng::UiDrawItem& i : items)
    if (i.object == o) return &i;
  ADD_FAILURE() << path << " draws nothing";
  return nullptr;
}

}  // namespace

eng::UiRect MenusTest::DrawnRect(const std::string& path) {
  std::vector<eng::UiDrawItem> items;
  const eng::UiDrawItem* i = DrawnItem(*h, path, items);
  return i ? i->rect : eng::UiRect{};
}

eng::UiRect MenusTest::DrawnTextBox(const std::string& path) {
  // Loaded once and shared by all later calls.
  static std::unique_ptr<eng::Font> font = [] {
    std::string error;
    auto f = eng::Font::LoadDefault(error);
    if (!f) ADD_FAILURE() << error;
    return f;
  }();
  std::vector<eng::UiDrawItem> items;
  const eng::UiDrawItem* i = DrawnItem(*h, path, items);
  if (!i || !font || i->kind != eng::UiDrawKind::Text) {
    ADD_FAILURE() << path << " draws no text";
    return {};
  }
  eng::TextLayoutParams p;  // as the UI renderer lays a text out
  p.fontSize = std::max(1.0f, std::round(i->fontSizePixels));
  p.rect = {i->rect.x, i->rect.y, i->rect.width, i->rect.height};
  p.hAlign = static_cast<eng::UiTextHAlign>(i->hAlign);
  p.vAlign = static_cast<eng::UiTextVAlign>(i->vAlign);
  p.wrap = i->wrap;
  p.lineSpacing = i->lineSpacing;
  eng::TextLayout layout = eng::TextLayout::Build(*font, i->text, p);
  if (layout.Lines().empty() || layout.Glyphs().empty()) return {};
  eng::Font::LineMetrics m = font->Metrics(p.fontSize);
  float left = 1e9f, right = -1e9f;
  for (const eng::TextLayout::Line& l : layout.Lines()) {
    // A line without glyphs has no first glyph to take a left edge from.
    if (l.glyphCount == 0) continue;
    float x = layout.Glyphs()[l.firstGlyph].x;
    left = std::min(left, x);
    right = std::max(right, x + l.width);
  }
  // Y grows upwards and descent is negative. With baselines 100 and 76, ascent 18 and descent -6,
  // top is 118, bottom 70 and the height 48.
  float top = layout.Lines().front().baseline + m.ascent, bottom = layout.Lines().back().baseline + m.descent;
  return {left, bottom, right - left, top - bottom};
}

std::string MenusTest::Scene() const { return eng::SceneManager::GetActiveScene().name(); }

}  // namespace menustest
