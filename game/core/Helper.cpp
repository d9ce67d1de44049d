#include "game/core/Helper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrentRecord.h"
#include "game/core/GameManager.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/Modes.h"
#include "game/core/VehicleCatalogue.h"
#include "game/services/KVR_AdsManager.h"

namespace game {
namespace {

/// The vehicles of the selection screen, in its order, with their locks for a new player:
/// the same catalogue the vehicle-selection screen shows.
std::vector<PlayerSaveableAttributes> Catalogue() {
  std::vector<PlayerSaveableAttributes> out;
  std::vector<VehicleEntry> list;
  std::string error;
  if (!VehicleCatalogue::Load(VehicleCatalogue::kRoadVehicles, list, error))
    eng::Debug::LogWarning("Vehicle catalogue: " + error);
  for (const VehicleEntry& v : list) out.push_back({v.Name, v.Locked});
  return out;
}

}  // namespace

void Helper::RemoveAds() {
  CurrentRecord().RemoveAds = true;
  KVR_AdsManager::RemoveAdvertisements();
  KVR_SaveLoad::SaveProgress();
}

void Helper::CompleteVehicleList(SaveData& record) {
  std::vector<PlayerSaveableAttributes> catalogue = Catalogue();
  if (record.players.size() >= catalogue.size()) return;
  // The selection screen has not written the list yet, or vehicles were added since: the
  // list takes the catalogue's order, recorded lock states kept by name, and any recorded
  // vehicle the catalogue no longer has stays at the end.
  std::vector<PlayerSaveableAttributes> list;
  for (PlayerSaveableAttributes v : catalogue) {
    auto it = std::find_if(record.players.begin(), record.players.end(),
                           [&](const PlayerSaveableAttributes& p) { return p.Name == v.Name; });
    if (it != record.players.end()) v.Locked = it->Locked;
    list.push_back(std::move(v));
  }
  for (const PlayerSaveableAttributes& p : record.players)
    if (std::none_of(list.begin(), list.end(), [&](const PlayerSaveableAttributes& v) { return v.Name == p.Name; }))
      list.push_back(p);
  record.players = std::move(list);
}

void Helper::UnlockAllPlayers() {
  SaveData& r = CurrentRecord();
  CompleteVehicleList(r);
  for (PlayerSaveableAttributes& p : r.players) p.Locked = false;
  KVR_SaveLoad::SaveProgress();
}

void Helper::UnlockPlayer(int index) {
  SaveData& r = CurrentRecord();
  CompleteVehicleList(r);
  if (index < 0 || index >= static_cast<int>(r.players.size())) {
    eng::Debug::LogWarning("Unlock vehicle: no vehicle " + std::to_string(index) + " in the list of " +
                           std::to_string(r.players.size()) + "; nothing unlocked");
    return;
  }
  r.players[static_cast<size_t>(index)].Locked = false;
  KVR_SaveLoad::SaveProgress();
}

void Helper::UnlockAllLevels() {
  SaveData& r = CurrentRecord();
  // Every level of every driving mode may be played: each counter reaches its mode's level
  // count (from the level lists, whichever screens this run has seen), and one already
  // higher (a mode whose last level is won) stays as it is. The next modes still open by
  // progress, so a counter at its level count opens none.
  for (const ModeInfo& m : AllModes())
    if (m.Driving()) m.Counter(r) = std::max(m.Counter(r), LevelCount(m));
  KVR_SaveLoad::SaveProgress();
}

void Helper::UnlockEverything() {
  UnlockAllLevels();
  UnlockAllPlayers();
  RemoveAds();
}

std::string Helper::FormatCountdown(const std::string& format, long long seconds) {
  // 3725 seconds give 1:2:5. Whole days drop out of the hours, so 90000 seconds (25 hours) give
  // 1:0:0.
  const long long h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
  const std::string value = std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
  std::string out = format;
  // The search goes on behind the inserted value, so every "{0}" in the format is replaced.
  for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
    out.replace(at, 3, value);
  return out;
}

eng::CoroutineHandle Helper::StartRealtimeCountdown(eng::Component& owner, LocalDateTime start, float minutes,
                                                    std::string format, eng::Text* text,
                                                    std::function<void()> onEnd) {
  // `format` and `onEnd` are moved into by-value parameters, because the coroutine runs on after
  // this call has returned.
  return owner.StartCoroutine(RealtimeCountdown(start, minutes, std::move(format), text, std::move(onEnd)));
}

eng::Coroutine Helper::RealtimeCountdown(LocalDateTime start, float minutes, std::string format,
                                         eng::Ref<eng::Text> text, std::function<void()> onEnd) {
  // Infinity and NaN count as 0 minutes, since converting them to an integer is undefined.
  const long long whole = std::isfinite(minutes) ? static_cast<long long>(minutes) : 0;
  // The clock is read only here. For 2.9 minutes started 30 seconds ago, 2 * 60 - 30 leaves 90
  // seconds. A start too long ago gives 0 or less, which skips the loop and runs `onEnd` at once.
  long long remaining = whole * 60 - LocalDateTime::Now().SecondsSince(start);
  eng::Debug::Log(std::to_string(remaining) + " total seconds...");
  while (remaining >= 1) {
    // Lowered before it is shown, so with 90 seconds left the first text reads 0:1:29 and the last
    // one 0:0:0.
    remaining -= 1;
    // Looked up again each second, as the text may be destroyed during a wait; the countdown then
    // goes on without it and still reaches `onEnd`.
    if (eng::Text* t = text.Get()) t->text = FormatCountdown(format, remaining);
    co_await eng::WaitForSecondsRealtime(1);
  }
  if (onEnd) onEnd();
}

eng::GameObject* Helper::FindChild(eng::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  if (parent->name() == name) return parent;
  for (eng::Transform* child : parent->transform().children())
    if (eng::GameObject* found = FindChild(&child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace game
