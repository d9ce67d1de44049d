// Any bytes as the save file, then the start-up step of a launch. The file left is a record
// the next launch reads back as it is (never a reset), or the bytes were kept aside; and
// saving again works.
#include "FuzzGame.h"

#include "engine/core/BackgroundWriter.h"
#include "game/core/KVR_SaveLoad.h"
#include "game/core/SaveData.h"
#include "game/core/StartUp.h"

namespace {
/// The same progress (the hash in memory is the file's, or none for a record not read).
bool SameProgress(game::SaveData a, game::SaveData b) {
  a.hashOfSaveData.clear();
  b.hashOfSaveData.clear();
  return a.SameValues(b);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshLaunch();
  const std::string path = game::KVR_SaveLoad::GetSavePath();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(path, data, size);
  game::RunStartUpStep();
  if (!game::SaveData::Instance) fuzz::Fail("no record after the start-up step");
  const game::SaveData first = *game::SaveData::Instance;
  eng::BackgroundWriter::Flush();
  const int keptAside = fuzz::CountDataFiles(".corrupt") + fuzz::CountDataFiles(".modified");
  if (keptAside > 0) {
    const std::string copy = fuzz::ReadFile(fuzz::CountDataFiles(".corrupt") ? game::KVR_SaveLoad::GetCorruptPath()
                                                                             : game::KVR_SaveLoad::GetModifiedPath());
    if (copy != input) fuzz::Fail("the file kept aside is not the file that was there");
  }

  // The next launch finds the same record, and nothing more is kept aside.
  fuzz::Relaunch();
  game::RunStartUpStep();
  if (!game::SaveData::Instance || !SameProgress(*game::SaveData::Instance, first))
    fuzz::Fail("the next launch read another record: the file left was no valid save");
  if (fuzz::CountDataFiles(".corrupt") + fuzz::CountDataFiles(".modified") != keptAside)
    fuzz::Fail("the next launch kept the file left aside: it was no valid save");

  // Saving again works and is read back.
  if (!game::KVR_SaveLoad::SavingBlockedReason().empty()) return 0;  // a file it must not touch
  game::SaveData::Instance->Coins = game::SaveData::Instance->Coins == 7 ? 8 : 7;
  const game::SaveData changed = *game::SaveData::Instance;
  if (!game::KVR_SaveLoad::SaveProgress() || !eng::BackgroundWriter::Flush()) fuzz::Fail("saving again failed");
  fuzz::Relaunch();
  game::RunStartUpStep();
  if (!SameProgress(*game::SaveData::Instance, changed)) fuzz::Fail("the save written again did not read back");
  return 0;
}
