#include "game/core/KVR_SaveLoad.h"

#include <openssl/evp.h>

#include <climits>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr const char* kFileName = "SavedGame.json";

/// Reads a file's text into `into`; false and a reason when it is not a record.
bool ParseRecord(const std::string& text, SaveData& into, std::string& reason) {
  RegisterSaveDataTypes();
  eng::Json j;
  try {
    j = eng::Json::parse(text);
  } catch (const eng::Json::exception& e) {
    reason = e.what();
    return false;
  }
  if (!j.is_object()) {
    reason = "the file holds no JSON object";
    return false;
  }
  // The engine reads integers without a range check; the file's numbers are 32-bit.
  for (const auto& [key, value] : j.items()) {
    const eng::FieldInfo* f = eng::TypeOf<SaveData>().FindField(key);
    if (f && f->typeName == std::string("int") && value.is_number()) {
      double d = value.get<double>();
      if (d < INT_MIN || d > INT_MAX) {
        reason = "value of " + key + " is out of range";
        return false;
      }
    }
  }
  eng::ReadContext ctx;
  if (!eng::TypeOf<SaveData>().Read(&into, j, ctx)) {
    reason = ctx.error.empty() ? "a value has the wrong kind" : ctx.error;
    return false;
  }
  return true;
}

}  // namespace

std::string KVR_SaveLoad::GetSavePath() { return eng::File::Join(eng::Application::persistentDataPath(), kFileName); }

std::string KVR_SaveLoad::GetCorruptPath() { return GetSavePath() + ".corrupt"; }

std::string KVR_SaveLoad::Serialize(const SaveData& record) {
  RegisterSaveDataTypes();
  // Invalid UTF-8 in a text set by code is replaced rather than thrown on.
  return eng::TypeOf<SaveData>().Write(&record).dump(2, ' ', false, eng::Json::error_handler_t::replace);
}

std::shared_ptr<SaveData> KVR_SaveLoad::HashCopyOf(const SaveData& r) {
  // ModesNum goes in as the parking-jam level and ParkingJamLevels as the mode: the two
  // are exchanged in the hashed text.
  return std::make_shared<SaveData>(r.RemoveAds, r.VehicleLevel, r.AnimalLevel, r.PlaneLevel, r.ParkingLevel,
                                    r.FormulaLevel, r.ArmyLevel, r.ModesNum, r.ParkingJamLevels, r.Coins,
                                    r.dailyRewardsData, r.players);
}

std::shared_ptr<SaveData> KVR_SaveLoad::SaveObjectCreator() {
  if (!SaveData::Instance) return nullptr;
  return HashCopyOf(*SaveData::Instance);
}

std::string KVR_SaveLoad::SaveObjectJSON() {
  auto copy = SaveObjectCreator();
  return copy ? Serialize(*copy) : std::string();
}

std::string KVR_SaveLoad::HashGenerator(const std::string& saveContent) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    eng::Debug::LogError("SHA-256 digest failed");
    return std::string();
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

bool KVR_SaveLoad::SaveProgress() {
  const std::string path = GetSavePath();
  SaveData* record = SaveData::Instance.get();
  if (!record) {
    eng::Debug::LogError("Could not save progress to " + path + ": there is no progress record yet");
    return false;
  }
  record->hashOfSaveData = HashGenerator(Serialize(*HashCopyOf(*record)));
  const std::string text = Serialize(*record);
  std::string error;
  if (!eng::File::Exists(eng::Application::persistentDataPath()))
    eng::File::CreateDirectories(eng::Application::persistentDataPath(), &error);
  if (!eng::File::WriteAllTextAtomic(path, text, &error)) {
    eng::Debug::LogError("Could not save progress to " + path + ": " + error);
    return false;
  }
  return true;
}

void KVR_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  if (!eng::File::Exists(path)) return;
  std::string error;
  if (!eng::File::Delete(path, &error)) eng::Debug::LogError("Could not delete " + path + ": " + error);
}

void KVR_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
  if (!eng::File::Exists(path)) {
    eng::Debug::Log("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }

  std::string reason;
  std::optional<std::string> text = eng::File::ReadAllText(path, &reason);
  // Read into a copy, so a file that fails half-way leaves nothing half-read behind.
  auto loaded = std::make_shared<SaveData>(*SaveData::Instance);
  if (!text || !ParseRecord(*text, *loaded, reason)) {
    // Keep what cannot be read for the player or for support, and start anew.
    const std::string kept = GetCorruptPath();
    std::string renameError;
    SaveData::Instance = std::make_shared<SaveData>();
    if (eng::File::Rename(path, kept, &renameError)) {
      eng::Debug::LogWarning("Save file " + path + " could not be read (" + reason + "); kept it as " + kept +
                             " and started a new game");
      SaveProgress();
    } else {
      // Not written over: the unreadable file stays where it is until the next save.
      eng::Debug::LogError("Save file " + path + " could not be read (" + reason + ") and could not be kept as " +
                           kept + ": " + renameError);
    }
    eng::Debug::Log("Game Load Successful --> " + path);
    return;
  }

  *SaveData::Instance = *loaded;
  const std::string expected = HashGenerator(Serialize(*HashCopyOf(*SaveData::Instance)));
  if (expected != SaveData::Instance->hashOfSaveData) {
    SaveData::Instance = std::make_shared<SaveData>();
    DeleteProgress();
    SaveProgress();
    eng::Debug::LogWarning("Save file modification detected, Resetting your progress !");
  }
  eng::Debug::Log("Game Load Successful --> " + path);
}

}  // namespace game
