// A hash-valid record with any values (anyone can write one: the hash has no secret) through
// the start of a screen of the build list: the first byte picks the screen, the rest gives
// every number and flag of the record. No screen may crash on it, and what it saves is
// still a record the next launch reads back.
#include "FuzzGame.h"

#include "engine/core/BackgroundWriter.h"
#include "engine/core/Reflection.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"

namespace {

/// Every number and flag of `j` (and of the records and lists in it) from the bytes.
void Fill(eng::Json& j, fuzz::Bytes& bytes) {
  if (j.is_number_integer()) j = bytes.Int();
  else if (j.is_boolean()) j = (bytes.Byte() & 1) != 0;
  else if (j.is_string() && (bytes.Byte() & 7) == 0) j = std::string(bytes.Byte() % 40, static_cast<char>('A' + bytes.Byte() % 26));
  else if (j.is_object() || j.is_array())
    for (auto& v : j) Fill(v, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Harness& h = fuzz::Game();
  fuzz::Bytes bytes(data, size);
  const auto& scenes = h.engine().buildList();
  const std::string screen = scenes[bytes.Byte() % scenes.size()].name;

  fuzz::FreshLaunch();
  game::RunStartUpStep();
  game::SaveData& r = *game::SaveData::Instance;
  r.players = {{"Jeep", false}, {"Taxi", true}};
  r.dailyRewardsData = std::make_shared<game::KVR_DailyRewardsSaveableData>();
  r.dailyRewardsData->rewards = {{"Day 1", true}, {"Day 2", false}};
  r.dailyRewardsData->lastRewardClaimTime = "2026-03-14T09:26:53";
  eng::Json j = eng::Json::parse(game::KVR_SaveLoad::Serialize(r));
  Fill(j, bytes);
  eng::ReadContext ctx;
  if (!eng::TypeOf<game::SaveData>().Read(&r, j, ctx)) return 0;
  if (!game::KVR_SaveLoad::SaveProgress() || !eng::BackgroundWriter::Flush()) fuzz::Fail("the record was not saved");

  fuzz::Relaunch();
  if (!fuzz::StartScene(screen, 30)) return 0;  // a screen that cannot load with it says so
  eng::BackgroundWriter::Flush();
  fuzz::Relaunch();
  game::RunStartUpStep();
  if (fuzz::CountDataFiles(".corrupt") + fuzz::CountDataFiles(".modified") > 0)
    fuzz::Fail("the screen " + screen + " left a save the next launch did not take");
  return 0;
}
