// The save file: its exact text, the hash over the exchanged copy, and which edits reset.
#include <functional>

#include "engine/core/BackgroundWriter.h"
#include "engine/testing/ScriptRunner.h"
#include "tests/game/core/SaveFixture.h"

namespace game::test {
namespace {

using eng::Json;

// Fixed digests pin the algorithm, the hex form and the letter case without relying on the game's
// own code. Comparing two calls with each other could not do that, since both would change
// together.
TEST(HashGenerator, IsSha256OfTheUtf8BytesInLowercaseHex) {
  EXPECT_EQ(KVR_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(KVR_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // "é" is the two bytes c3 a9.
  EXPECT_EQ(KVR_SaveLoad::HashGenerator("\xc3\xa9"), KVR_SaveLoad::HashGenerator(std::string{'\xc3', '\xa9'}));
  // Catches a hash that strips accents or narrows the text before hashing it: "é" goes in as the
  // bytes c3 a9, "e" as the single byte 65.
  EXPECT_NE(KVR_SaveLoad::HashGenerator("\xc3\xa9"), KVR_SaveLoad::HashGenerator("e"));
}

// The text that is hashed for a default record. A hash cannot contain itself, so its field holds
// no digest here. Key order, the two-space indent and the line breaks all count, because the
// digest covers the exact bytes. Both exchanged counters are 1, so the exchange does not show in
// this text.
const char* kDefaultHashedText = R"({
  "RemoveAds": false,
  "VehicleLevel": 1,
  "AnimalLevel": 1,
  "PlaneLevel": 1,
  "ParkingLevel": 1,
  "FormulaLevel": 1,
  "ArmyLevel": 1,
  "ParkingJamLevels": 1,
  "ModesNum": 1,
  "Mode2": false,
  "Mode3": false,
  "Mode4": false,
  "Mode5": false,
  "Mode6": false,
  "Mode7": false,
  "ParkingJamFirstTrial": false,
  "Coins": 0,
  "dailyRewardsData": {},
  "players": [],
  "hashOfSaveData": ""
})";

TEST_F(SaveFixture, FirstLaunchWritesTheDefaultRecordWithItsHash) {
  ASSERT_FALSE(std::filesystem::exists(SavePath()));
  Launch();
  int created = LineOf("New Game Creation Successful --> ");
  // Stops the test when the line is missing: LineOf returns -1 then, which must not be used as an
  // index into the log.
  ASSERT_GE(created, 0);
  EXPECT_EQ(h.log()[created].text, "New Game Creation Successful --> " + SavePath());
  EXPECT_EQ(h.log()[created].level, eng::LogLevel::Info);
  EXPECT_EQ(LineOf("Game Load Successful"), -1);

  std::string hash = KVR_SaveLoad::HashGenerator(kDefaultHashedText);
  std::string expected = kDefaultHashedText;
  // Turns the hashed text into the file text by filling in the digest. The npos length cuts
  // everything from the hash field to the end, closing brace included, so the replacement has to
  // bring back the line break and the brace.
  expected.replace(expected.find("\"hashOfSaveData\": \"\""), std::string::npos,
                   "\"hashOfSaveData\": \"" + hash + "\"\n}");
  EXPECT_EQ(Read(SavePath()), expected);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(SaveData::Instance->hashOfSaveData, hash);
  // The record in memory is the default one.
  SaveData defaults;
  defaults.hashOfSaveData = hash;
  EXPECT_TRUE(SaveData::Instance->SameValues(defaults));
  EXPECT_FALSE(SaveData::Instance->dailyRewardsData);
}

// SaveSomeProgress leaves 3 in ModesNum and 5 in ParkingJamLevels; unequal numbers are what make
// the exchange visible. This copy is what gets hashed, so a flag it leaves false can change in the
// file without a reset, as the EditedFile cases for Mode5 and ParkingJamFirstTrial show.
TEST_F(SaveFixture, HashCopyExchangesTheTwoCountersAndLeavesTheFlagsOut) {
  Launch();
  SaveSomeProgress();
  // SaveSomeProgress has already set Mode2. These flags are raised too, so that false in the copy
  // cannot simply be the record's own value.
  SaveData::Instance->Mode7 = true;
  SaveData::Instance->ParkingJamFirstTrial = true;
  SaveData::Instance->RemoveAds = true;
  auto copy = KVR_SaveLoad::SaveObjectCreator();
  EXPECT_EQ(copy->ParkingJamLevels, 3);  // the record's ModesNum
  EXPECT_EQ(copy->ModesNum, 5);          // the record's ParkingJamLevels
  EXPECT_TRUE(copy->RemoveAds);
  EXPECT_FALSE(copy->Mode2 || copy->Mode7 || copy->ParkingJamFirstTrial);
  EXPECT_TRUE(copy->hashOfSaveData.empty());
  EXPECT_EQ(copy->dailyRewardsData, SaveData::Instance->dailyRewardsData);  // shared, not copied
  EXPECT_EQ(copy->players, SaveData::Instance->players);

  Json j = Json::parse(KVR_SaveLoad::SaveObjectJSON());
  EXPECT_EQ(j["ParkingJamLevels"], 3);
  EXPECT_EQ(j["ModesNum"], 5);
  EXPECT_EQ(j["Mode2"], false);
  EXPECT_EQ(j["players"][1]["Name"], "Öko-Käfer");
}

TEST_F(SaveFixture, SavedProgressLoadsBackUnchangedAndWritesTheSameText) {
  Launch();
  SaveSomeProgress();
  // Copied by value, because the second Launch starts a new run whose record is read from the
  // file. The copy keeps the values to compare with.
  SaveData saved = *SaveData::Instance;
  std::string text = Read(SavePath());
  EXPECT_EQ(KVR_SaveLoad::Serialize(saved), text);
  EXPECT_EQ(KVR_SaveLoad::Serialize(saved), KVR_SaveLoad::Serialize(saved));

  Launch();
  EXPECT_EQ(LineOf("Save file modification detected"), -1);
  EXPECT_EQ(h.log().back().text, "Game Load Successful --> " + SavePath());
  EXPECT_TRUE(SaveData::Instance->SameValues(saved));
  // Saving the loaded record must give the same bytes again, hash included. Otherwise a load
  // followed by a save would change the file without any progress being made.
  ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
  EXPECT_EQ(Read(SavePath()), text);
}

TEST_F(SaveFixture, ScriptsReadTheRecordAndTheGameState) {
  Launch();
  SaveSomeProgress();
  // The SaveData values are those SaveSomeProgress stored. Indices in the paths count from 0, so
  // players.1 is the second vehicle and rewards.0 is "Day 1", the claimed one.
  auto r = eng::ScriptRunner(h).Run(
      "expect value SaveData.Coins 150\n"
      "expect value SaveData.players.1.Name Öko-Käfer\n"
      "expect value SaveData.dailyRewardsData.rewards.0.isClaimed true\n"
      "expect value GameManager.Chance 2\n"
      "expect value GameManager.Initialized true\n"
      "expect value GameManager.totalLevelsCount 20\n",
      "save.script");
  EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
}

struct Edit {
  const char* what;
  int modes, jam;  // the record's ModesNum and ParkingJamLevels before the edit
  std::function<void(Json&)> edit;
  // True when the next launch must discard the edited record and go back to the defaults.
  bool resets;
};

class EditedFile : public SaveFixture, public ::testing::WithParamInterface<Edit> {};

// The edit is made on the parsed JSON and written back with the old hash still in it, unless the
// edit touches that key itself. The next launch hashes the values it reads, so a reset is due when
// that digest no longer matches the stored one.
TEST_P(EditedFile, ResetsExactlyWhenAHashedValueChanged) {
  const Edit& e = GetParam();
  Launch();
  SaveSomeProgress();
  SaveData::Instance->ModesNum = e.modes;
  SaveData::Instance->ParkingJamLevels = e.jam;
  // A second save, so that the file carries a valid hash for this case's counters.
  // SaveSomeProgress wrote its hash for 3 and 5, which would already be wrong for the 4 and 4 case
  // before any edit.
  ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
  Json j = Json::parse(Read(SavePath()));
  e.edit(j);
  // Kept as a string because a reset must preserve these exact bytes at GetModifiedPath.
  const std::string edited = j.dump(2);
  Write(SavePath(), edited);

  Launch();
  int warning = LineOf("Save file modification detected, Resetting your progress !");
  int loaded = LineOf("Game Load Successful --> " + SavePath());
  ASSERT_GE(loaded, 0);
  if (e.resets) {
    ASSERT_GE(warning, 0);
    EXPECT_EQ(h.log()[warning].level, eng::LogLevel::Warning);
    // A reset also ends in the successful load line, so that line alone does not tell the two
    // outcomes apart. Launch clears the log first, so both indices belong to this launch.
    EXPECT_LT(warning, loaded);
    SaveData defaults;
    defaults.hashOfSaveData = KVR_SaveLoad::HashGenerator(kDefaultHashedText);
    EXPECT_TRUE(SaveData::Instance->SameValues(defaults)) << "memory keeps progress";
    EXPECT_EQ(Read(SavePath()), KVR_SaveLoad::Serialize(defaults)) << "file keeps progress";
    EXPECT_EQ(Read(KVR_SaveLoad::GetModifiedPath()), edited) << "the replaced file is kept aside";
  } else {
    EXPECT_EQ(warning, -1);
    EXPECT_EQ(SaveData::Instance->Coins, 150);
    // Compared with the edited JSON rather than with the case's numbers: what the file says is
    // what must be in memory.
    EXPECT_EQ(SaveData::Instance->ModesNum, j["ModesNum"].get<int>());
    EXPECT_EQ(SaveData::Instance->ParkingJamLevels, j["ParkingJamLevels"].get<int>());
  }
}

// Exchanging the counters in the file is not hidden by the exchange inside the hash. With ModesNum
// 3 and ParkingJamLevels 5 the hashed copy has 5 and 3; after Swap the file has 5 and 3, so the
// copy has 3 and 5 and the digest differs. With 4 and 4 the text stays the same and nothing
// resets.
void Swap(Json& j) {
  Json m = j["ModesNum"];
  j["ModesNum"] = j["ParkingJamLevels"];
  j["ParkingJamLevels"] = m;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedFile,
    ::testing::Values(
        Edit{"coins raised", 3, 5, [](Json& j) { j["Coins"] = 99999; }, true},
        Edit{"a driving counter raised", 3, 5, [](Json& j) { j["ArmyLevel"] = 6; }, true},
        Edit{"ads removed", 3, 5, [](Json& j) { j["RemoveAds"] = true; }, true},
        Edit{"a vehicle unlocked", 3, 5, [](Json& j) { j["players"][1]["Locked"] = false; }, true},
        Edit{"a reward day claimed", 3, 5, [](Json& j) { j["dailyRewardsData"]["rewards"][1]["isClaimed"] = true; }, true},
        Edit{"claim time moved", 3, 5, [](Json& j) { j["dailyRewardsData"]["lastRewardClaimTime"] = "2020-01-01T00:00:00"; }, true},
        Edit{"hash deleted", 3, 5, [](Json& j) { j.erase("hashOfSaveData"); }, true},
        Edit{"hash in capitals", 3, 5,
             [](Json& j) {
               std::string s = j["hashOfSaveData"];
               // The digest is compared letter for letter, so the same hex number in capitals
               // counts as a change. The cast is needed because toupper is undefined for a
               // negative char.
               for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
               j["hashOfSaveData"] = s;
             },
             true},
        Edit{"counters exchanged", 3, 5, Swap, true},
        Edit{"equal counters exchanged", 4, 4, Swap, false},
        Edit{"mode 5 unlocked", 3, 5, [](Json& j) { j["Mode5"] = true; }, false},
        Edit{"trial used up", 3, 5, [](Json& j) { j["ParkingJamFirstTrial"] = true; }, false},
        Edit{"unknown key added", 3, 5, [](Json& j) { j["Cheats"] = true; }, false},
        Edit{"a flag's key removed", 3, 5, [](Json& j) { j.erase("Mode2"); }, false}),
    [](const ::testing::TestParamInfo<Edit>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
      // must differ within the suite. "hash deleted" becomes "hash_deleted".
      std::string n = info.param.what;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The hash is computed from the values read, not from the bytes of the file, so spacing and key
// order are free.
TEST_F(SaveFixture, OtherLayoutOrKeyOrderWithTheSameValuesIsAccepted) {
  Launch();
  SaveSomeProgress();
  SaveData saved = *SaveData::Instance;
  Json j = Json::parse(Read(SavePath()));
  Json reversed = Json::object();
  for (auto it = j.rbegin(); it != j.rend(); ++it) reversed[it.key()] = it.value();

  // In turn: one line without spaces, an indent of seven, reversed keys with tabs, and a text with
  // a UTF-8 byte order mark in front and blank lines behind, which the loader has to tolerate.
  for (const std::string& text : {j.dump(), j.dump(7), reversed.dump(1, '\t'), "\xEF\xBB\xBF" + j.dump(2) + "\n\n"}) {
    Write(SavePath(), text);
    Launch();
    EXPECT_EQ(LineOf("Save file modification detected"), -1) << text;
    EXPECT_TRUE(SaveData::Instance->SameValues(saved)) << text;
  }
}

/// Saves twice in one frame, as a coin picked up in the frame a level is won does.
class SavesTwiceInAFrame : public eng::Component {
 public:
  // Acts in its first frame only. Without the guard the second frame of the test's Step(2) would
  // ask for two more saves, and the counts would no longer describe a single frame.
  void Update() override {
    if (done) return;
    done = true;
    CurrentRecord().Coins = 10;
    KVR_SaveLoad::SaveProgress();
    CurrentRecord().Coins = 20;
    KVR_SaveLoad::SaveProgress();
  }
  bool done = false;
};

TEST_F(SaveFixture, TwoSavesInOneFrameAreOneWriteOfTheNewestRecordAndAnUnchangedRecordIsNotWritten) {
  Launch();
  eng::GameObject::Create("Saver")->AddComponent<SavesTwiceInAFrame>();
  // Taken after Launch, which itself writes the default record. The checks below use differences
  // from this point.
  const eng::BackgroundWriter::Counts before = eng::BackgroundWriter::counts();
  h.Step(2);  // the harness waits for the writer after each frame
  EXPECT_EQ(eng::BackgroundWriter::counts().written, before.written + 1);
  EXPECT_NE(Read(SavePath()).find("\"Coins\": 20,"), std::string::npos);

  // The record still holds 20 coins, so this save must raise the unchanged count and leave the
  // written count alone. FinishSaving comes before the counts are read, so that the request has
  // been dealt with.
  ASSERT_TRUE(KVR_SaveLoad::SaveProgress());
  ASSERT_TRUE(KVR_SaveLoad::FinishSaving());
  EXPECT_EQ(eng::BackgroundWriter::counts().written, before.written + 1);
  EXPECT_EQ(eng::BackgroundWriter::counts().unchanged, before.unchanged + 1);

  Launch();
  EXPECT_EQ(LineOf("Save file modification detected"), -1);
  EXPECT_EQ(SaveData::Instance->Coins, 20);
}

}  // namespace
}  // namespace game::test
